#!/usr/bin/env bash
# clang-tidy over the shell's sources, as the Linux build and as the Windows build compile them; fails on
# any finding. `make lint` runs it; `make test` runs it in the background while the tests run, at the lowest
# priority, since most of its time is parsing system headers and the end-to-end lanes leave cores idle.
#   scripts/lint/clang-tidy.sh BUILD_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$here/build}")
cd "$here"

# The shell's own sources, as the build compiles them (compile_commands.json); tests and tools are left out.
# A file is checked again only when it, a header it includes by name or the check list changed since it
# last passed (stamps under the build folder), so a second run costs seconds.
# tidy BUILD [PATTERN [CLANG-TIDY ARGUMENTS...]]: only the files whose path matches PATTERN, or that mention it.
tidy() {
  local build=$1 pattern=${2:-} stamps="$1/clang-tidy-stamps" stale=() entry file
  if [ ! -f "$build/compile_commands.json" ]; then
    echo "no $build/compile_commands.json: run make build first"
    return 1
  fi
  mkdir -p "$stamps"
  while read -r entry; do
    file=${entry%%:*}
    [ -z "$pattern" ] || [[ "$file" =~ $pattern ]] || grep -q -E "$pattern" "$file" || continue
    [ "$(cat "$stamps/$(echo "$file" | tr / _).ok" 2>/dev/null)" = "${entry##*:}" ] || stale+=("$entry")
  done < <(node scripts/lint/tidy-keys.mjs "$here" "$build/compile_commands.json")
  echo "${#stale[@]} file(s) to check"
  [ ${#stale[@]} -eq 0 ] && return 0
  printf '%s\n' "${stale[@]}" | xargs -P "$(nproc)" -I{} bash -c '
    file=${1%%:*} key=${1##*:}
    if out=$(clang-tidy -p "$2" --quiet "${@:4}" "$file" 2>&1); then
      echo "$key" > "$3/$(echo "$file" | tr / _).ok"
    else
      echo "$out" | grep -E -A3 "(warning|error):"
      exit 1
    fi' _ {} "$build" "$stamps" "${@:3}"
}
# The Windows sources as the Windows build compiles them, with mingw-w64's headers: the Windows build's own
# files and the portable ones with a Windows branch (the rest is checked above). Its folder is configured
# (and the WebView2 SDK's generated header made) if make test-windows has not yet done it; the first check of
# the two dozen files costs about 6 minutes of CPU (3 on two cores), later runs seconds.
windows_tidy() {
  local build="$here/build-windows" cxx=x86_64-w64-mingw32-g++-posix
  # Window messages and C runtime handles carry pointers in integers: that cast is the Windows API's own.
  local extra=(--extra-arg=--target=x86_64-w64-mingw32 --checks=-performance-no-int-to-ptr)
  "$here/scripts/windows/configure.sh" "$build" >/dev/null || return 1
  if grep -q "^webview2_generated:" <(cmake --build "$build" --target help 2>/dev/null | sed 's/: .*/:/'); then
    cmake --build "$build" --target webview2_generated >/dev/null || return 1
  fi
  # clang does not find the C++ library of Debian's mingw-w64 on its own.
  while read -r folder; do
    extra+=("--extra-arg=-isystem$folder")
  done < <(echo | "$cxx" -E -x c++ - -v 2>&1 | sed -n 's|^ \(/.*/include/c++.*\)$|\1|p')
  tidy "$build" '/windows/|/win32/|_windows\.cpp$|_WIN32' "${extra[@]}"
}
status=0
echo "--- clang-tidy (Linux build)"
tidy "$build" || status=1
echo "--- clang-tidy (Windows build)"
windows_tidy || status=1
[ $status -eq 0 ] && echo "clang-tidy passed" || echo "clang-tidy failed"
exit $status
