#!/usr/bin/env bash
# The streaming benchmarks (message list; mounted chat workspace): bundles each entry with the front end's bundler, then runs it under jsdom.
# The entry is copied beside the front end's packages so React resolves from web/node_modules.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
( cd "$here/web" && [ -d node_modules ] || npm ci --no-audit --no-fund >/dev/null )
work="$here/web/node_modules/.tessary-bench-chat"
mkdir -p "$work"
for file in "$here"/bench/chat/*.ts "$here"/bench/chat/*.tsx; do
  sed 's#"\.\./\.\./web/src/#"../../src/#' "$file" > "$work/$(basename "$file")"
done
cd "$here/web"
for bench in ${BENCHES:-streamingBench workspaceBench}; do
  # The workspace bench measures what the program runs: React's production build.
  mode=""
  [ "$bench" = workspaceBench ] && mode=production
  BENCH_NODE_ENV="$mode" BENCH_ENTRY="$work/$bench.tsx" BENCH_OUT="$work/$bench" \
    "$here/web/node_modules/.bin/rolldown" -c "$here/bench/chat/rolldown.config.mjs" >/dev/null
  node "$work/$bench/$bench.js"
done
