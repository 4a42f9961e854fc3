#!/usr/bin/env bash
# `make lint`: format checks (nothing is rewritten) and linters, C++ and TypeScript; fails on any finding.
# Fix formatting with `npx prettier --write <files>` and `clang-format -i <files>`.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$here/build}")
cd "$here"
failed=()

step() {
  local name=$1; shift
  echo "--- $name"
  "$@" || failed+=("$name")
}

mapfile -t cpp_files < <(find shell bench -name '*.cpp' -o -name '*.h' | sort)
step "clang-format" clang-format --dry-run -Werror "${cpp_files[@]}"
step "prettier" npx --no-install prettier --check --log-level warn .
step "eslint" npx --no-install eslint --max-warnings 0 web devservice e2e
step "shell include directions" node scripts/lint/shell-includes.mjs shell/src
# Benches are bundled or run without a type check of their own: a renamed page API must fail here.
step "bench types" web/node_modules/.bin/tsc -p bench/tsconfig.json
# The shell's own sources, as the build compiles them (compile_commands.json); tests and tools are left out.
# A file is checked again only when it, a header it includes by name or the check list changed since it
# last passed (stamps under the build folder), so a second run costs seconds.
tidy() {
  if [ ! -f "$build/compile_commands.json" ]; then
    echo "no $build/compile_commands.json: run make build first"
    return 1
  fi
  local stamps="$build/clang-tidy-stamps" stale=() entry
  mkdir -p "$stamps"
  while read -r entry; do
    [ "$(cat "$stamps/$(echo "${entry%%:*}" | tr / _).ok" 2>/dev/null)" = "${entry##*:}" ] || stale+=("$entry")
  done < <(node scripts/lint/tidy-keys.mjs "$here" "$build/compile_commands.json")
  echo "${#stale[@]} file(s) to check"
  [ ${#stale[@]} -eq 0 ] && return 0
  printf '%s\n' "${stale[@]}" | xargs -P "$(nproc)" -I{} bash -c '
    file=${1%%:*} key=${1##*:}
    if out=$(clang-tidy -p "$2" --quiet "$file" 2>&1); then
      echo "$key" > "$3/$(echo "$file" | tr / _).ok"
    else
      echo "$out" | grep -E -A3 "(warning|error):"
      exit 1
    fi' _ {} "$build" "$stamps"
}
step "clang-tidy" tidy

if [ ${#failed[@]} -gt 0 ]; then
  echo "lint failed: ${failed[*]}"
  exit 1
fi
echo "lint passed"
