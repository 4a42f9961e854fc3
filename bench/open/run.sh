#!/usr/bin/env bash
# Opening a long conversation in the real program's window: the longest stall of the page's main thread
# (a 50 ms timer in the page) while a 5,000-message conversation opens, and on switching back to it, beside
# one of 100 messages; opening a reply of one long paragraph (5 MB of words on one line, a letter under a
# million marks, 1 MB of Chinese without a space or line end) beside the same text in paragraphs (until its
# end shows, and the longest stall); and a conversation list of 10,000 and 100,000 entries beside none (its
# load, a scroll to its end, opening a long conversation from it). TESSARY_BENCH_QUICK=1: small sizes, one run,
# to prove it still finishes.
set -euo pipefail
exec "$(dirname "$0")/../lib/vitest-in-program.sh" open
