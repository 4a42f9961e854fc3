#!/usr/bin/env bash
# The chat benchmarks (a streaming reply in the message list and in the mounted chat workspace; the components
# the signed-in frame renders per streamed piece; opening a long conversation): bundles each entry with the front end's bundler, then runs it under jsdom.
# The streaming reply runs in WebKit too: bundled for the browser and loaded in WebKitGTK's MiniBrowser
# (webkit.mjs); BENCH_WEBKIT=0 leaves that run out.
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
for bench in ${BENCHES:-streamingBench workspaceBench frameBench openBench}; do
  # All measure what the program runs: React's production build. BENCH_PROFILING=1 bundles React's
  # profiling build instead, for the streaming bench's re-render share; its timers on every component
  # slow the plain-text list's 100 rows more than the Markdown list, so its ratios read low.
  profiling=""
  [ "$bench" = streamingBench ] && profiling="${BENCH_PROFILING:-}"
  # BENCH_REACT=development measures React's development build instead (checks and warnings included).
  BENCH_NODE_ENV="${BENCH_REACT:-production}" BENCH_PROFILING="$profiling" BENCH_ENTRY="$work/$bench.tsx" BENCH_OUT="$work/$bench" \
    "$here/web/node_modules/.bin/rolldown" -c "$here/bench/chat/rolldown.config.mjs" >/dev/null
  node "$work/$bench/$bench.js"
  if [ "$bench" = streamingBench ] && [ "${BENCH_WEBKIT:-1}" != 0 ]; then
    ( cd "$here/e2e" && [ -d node_modules ] || npm ci --no-audit --no-fund >/dev/null )
    mkdir -p "$work/webkit"
    cp "$here/bench/chat/index.html" "$work/webkit/index.html"
    BENCH_PLATFORM=browser BENCH_NODE_ENV="${BENCH_REACT:-production}" BENCH_PROFILING="$profiling" BENCH_ENTRY="$work/streamingWebkit.tsx" \
      BENCH_OUT="$work/webkit/streamingWebkit.js" "$here/web/node_modules/.bin/rolldown" -c "$here/bench/chat/rolldown.config.mjs" >/dev/null
    node "$here/bench/chat/webkit.mjs" "$work/webkit" "$here/e2e/package.json"
  fi
done
