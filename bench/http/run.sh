#!/usr/bin/env bash
# The HTTP plugin's body path beside raw libcurl: a 50 MB body and a stream of 10,000 events, first
# natively (the plugin in-process), then through the real program's bridge into the page.
# Usage: bench/http/run.sh [http_bench options]   (build folder: TESSARY_BUILD_DIR, default build/)
# TESSARY_BENCH_QUICK=1: one run of small sizes, only to show the bench still runs to the end.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${TESSARY_BUILD_DIR:-$here/build}
quick=()
[ "${TESSARY_BENCH_QUICK:-}" = 1 ] && quick=(--mb 2 --events 500 --runs 1 --cycles 50)
"$build/bench/http/http_bench" "${quick[@]}" "$@"
cd "$here/e2e" && node "$here/bench/http/in_page.mjs" "$build" "${RUNS:-3}"
