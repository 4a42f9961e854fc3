#!/usr/bin/env bash
# `make test-windows`: cross-builds the Windows shell's portable core, platform layer and their tests with
# mingw-w64, then runs them with CTest under Wine, inside a private network namespace with a Wine prefix and
# HOME of their own (Wine links the user's folders to $HOME, and a wineserver started elsewhere would carry
# its sockets out of the namespace, so a fresh one starts inside).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$here/build-windows}")
deps=$("$here/scripts/windows/build-deps.sh" | tail -n 1)

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" -DTESSARY_WINDOWS_DEPS="$deps"
fi
cmake --build "$build" -j "$(nproc)"

run_tests() {
  set -euo pipefail
  ip link set lo up
  scratch=$(mktemp -d /tmp/tessary-wine.XXXXXX)  # global: the exit trap reads it
  xvfb_pid=""
  trap 'WINEPREFIX="$scratch/prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true; [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$scratch"' EXIT
  export HOME="$scratch/home" WINEPREFIX="$scratch/prefix" WINEARCH=win64 WINEDEBUG=-all
  # No browser or .NET runtime for the prefix: nothing here needs them, and their installers would ask.
  export WINEDLLOVERRIDES="mscoree=;mshtml="
  unset WAYLAND_DISPLAY
  # A display of this namespace's own for the save dialog's test; nothing else draws.
  mkdir -p "$scratch" && mkfifo "$scratch/display"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 30 display_number <"$scratch/display"
  export DISPLAY=":$display_number"
  mkdir -p "$HOME/Downloads"
  # The first start builds the prefix (tens of seconds) and starts this namespace's own wineserver; done
  # once before anything is timed.
  /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
  /usr/lib/wine/wine64 cmd /c exit >/dev/null 2>&1 || true
  cd "$1" && ctest --output-on-failure -j 2
}
export -f run_tests
unshare -n bash -c 'run_tests "$0"' "$build"
