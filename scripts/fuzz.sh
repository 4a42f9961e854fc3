#!/usr/bin/env bash
# `make fuzz`: builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) into build-fuzz/,
# replays every seed and committed crash input, then fuzzes each target for FUZZ_SECONDS (default 20).
# A crash leaves its input in build-fuzz/crashes/<target>/: commit it under shell/fuzz/corpus/<target>/
# once fixed, so it is replayed from then on.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-fuzz"
seconds=${FUZZ_SECONDS:-20}
targets=(bridge_message_fuzz bridge_request_fuzz asset_path_fuzz no_proxy_fuzz update_manifest_fuzz minisign_fuzz word_request_fuzz)

cmake -S "$here/shell/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for target in "${targets[@]}"; do
  seeds="$here/shell/fuzz/corpus/$target"
  work="$build/work/$target"
  crashes="$build/crashes/$target"
  mkdir -p "$work" "$crashes"
  echo "=== $target: ${seconds}s"
  if "$build/$target" -runs=0 "$seeds" >"$build/$target.replay.log" 2>&1 &&
     "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
       -artifact_prefix="$crashes/" "$work" "$seeds" >"$build/$target.log" 2>&1; then
    echo "=== $target: clean ($(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/$target.log" || tail -1 "$build/$target.log"))"
  else
    echo "=== $target: FAILED"; tail -40 "$build/$target.replay.log" "$build/$target.log"; failed+=("$target")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then echo "fuzz targets that failed: ${failed[*]}"; exit 1; fi
echo "every fuzz target ran clean"
