#!/usr/bin/env bash
# A 1 GB file (sparse: no room on disk) carried from a chosen file through the bridge and the HTTP plugin
# to the stand-in's sink in the real program: the time, and the memory of the program and its web and
# network processes over idle. TESSARY_BENCH_QUICK=1: 32 MB, only to show that it still runs to the end.
set -euo pipefail
exec "$(dirname "$0")/../lib/vitest-in-program.sh" upload
