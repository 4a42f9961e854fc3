#!/usr/bin/env bash
# The HTTP plugin's body path beside raw libcurl: a 50 MB body and a stream of 10,000 events, first
# natively (the plugin in-process), then through the real program's bridge into the page.
# Usage: bench/http/run.sh [http_bench options]   (build folder: TESSARY_BUILD_DIR, default build/)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${TESSARY_BUILD_DIR:-$here/build}
"$build/bench/http/http_bench" "$@"
cd "$here/e2e" && node "$here/bench/http/in_page.mjs" "$build" "${RUNS:-3}"
