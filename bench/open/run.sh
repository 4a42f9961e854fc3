#!/usr/bin/env bash
# Opening a long conversation in the real program's window: the longest stall of the page's main thread
# (a 50 ms timer in the page) while a 5,000-message conversation opens, and on switching back to it, beside
# one of 100 messages; and opening a reply of 5 MB on one line beside 5 MB in paragraphs (until its end shows,
# and the longest stall). TESSARY_BENCH_QUICK=1: small sizes, one run, to prove it still finishes.
set -euo pipefail
exec "$(dirname "$0")/../lib/vitest-in-program.sh" open
