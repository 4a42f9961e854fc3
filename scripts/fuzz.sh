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
# One target per core at a time: each fuzzes for its own seconds, so side by side they find as much.
fuzz_one() {
  local target=$1 seeds="$here/shell/fuzz/corpus/$1" work="$build/work/$1" crashes="$build/crashes/$1"
  mkdir -p "$work" "$crashes"
  if "$build/$target" -runs=0 "$seeds" >"$build/$target.replay.log" 2>&1 &&
     "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
       -artifact_prefix="$crashes/" "$work" "$seeds" >"$build/$target.log" 2>&1; then
    echo "=== $target: clean ($(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/$target.log" || tail -1 "$build/$target.log"))"
  else
    echo "=== $target: FAILED"; tail -40 "$build/$target.replay.log" "$build/$target.log"; return 1
  fi
}
echo "=== fuzzing ${#targets[@]} targets for ${seconds}s each, $(nproc) at a time"
declare -A running=()
failed=()
finish_one() {  # waits for any running target and records it
  local pid
  wait -n -p pid "${!running[@]}" || failed+=("${running[$pid]}")
  unset "running[$pid]"
}
for target in "${targets[@]}"; do
  while [ ${#running[@]} -ge "$(nproc)" ]; do finish_one; done
  fuzz_one "$target" &
  running[$!]=$target
done
while [ ${#running[@]} -gt 0 ]; do finish_one; done
if [ ${#failed[@]} -gt 0 ]; then echo "fuzz targets that failed: ${failed[*]}"; exit 1; fi
echo "every fuzz target ran clean"
