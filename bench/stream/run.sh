#!/usr/bin/env bash
# A reply streaming into the real program's window: the longest stall of the page's main thread (a 50 ms
# timer in the page and a WebDriver round trip) and how long after the stand-in sent the last delta it
# shows, for Markdown beside plain text. TESSARY_BENCH_QUICK=1: small sizes, one run, to prove it still finishes.
set -euo pipefail
exec "$(dirname "$0")/../lib/vitest-in-program.sh" stream
