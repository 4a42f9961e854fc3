#!/usr/bin/env bash
# `make test-sanitize`: the C++ suites built with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and run there. GLib and GTK keep some memory for the life of the process by design, so
# leak reports are off; any other finding fails the run. -O1 compiles faster and keeps the reports readable.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-asan"
# The usual build (its folder given, or build/) lends its front end, which sanitizers do not change.
usual=$(realpath -m "${1:-$here/build}")
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DTESSARY_BENCHES=OFF -DTESSARY_PREBUILT_DIST="$(cat "$usual/dist-dir.txt")" >/dev/null
fi
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build" && ctest --output-on-failure -j "$(nproc)"
