#!/usr/bin/env bash
# `make bench`: every benchmark under bench/*/run.sh, each printing its own figures. Not a test.
# TESSARY_BENCH_QUICK=1 runs each once with small sizes, only to show that it still runs to the end
# (`make test` does so); every bench/*/run.sh honours it. Each bench has a time bound
# (BENCH_TIMEOUT seconds; 30 minutes, 5 in quick mode) past which it is ended and counted as failed.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# Made absolute: each benchmark runs from its own folder.
build=$(cd "${1:-$here/build}" && pwd)
bound=${BENCH_TIMEOUT:-$([ "${TESSARY_BENCH_QUICK:-}" = 1 ] && echo 300 || echo 1800)}
status=0
for runner in "$here"/bench/*/run.sh; do
  [ -x "$runner" ] || continue
  name=$(basename "$(dirname "$runner")")
  echo "=== $name"
  # timeout signals the bench's whole process group: nothing it started outlives it.
  TESSARY_BUILD_DIR="$build" timeout --kill-after=15 "$bound" "$runner"
  code=$?
  if [ $code -eq 124 ] || [ $code -eq 137 ]; then
    echo "bench $name did not finish within $bound s" >&2
    status=1
  elif [ $code -ne 0 ]; then
    echo "bench $name failed (exit $code)" >&2
    status=1
  fi
done
exit $status
