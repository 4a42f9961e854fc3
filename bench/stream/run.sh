#!/usr/bin/env bash
# A reply streaming into the real program's window: the longest stall of the page's main thread (a 50 ms
# timer in the page and a WebDriver round trip) and how long after the stand-in sent the last delta it
# shows, for Markdown beside plain text. TESSARY_BENCH_QUICK=1: small sizes, one run, to prove it still finishes.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
( cd "$here/e2e" && [ -d node_modules ] || npm ci --no-audit --no-fund >/dev/null )
cd "$here/e2e"
TESSARY_BUILD_DIR="${TESSARY_BUILD_DIR:-$here/build}" exec "$here/scripts/with-test-keyring.sh" \
  npx vitest run --config "$here/bench/stream/vitest.config.ts" --reporter=dot --silent=false
