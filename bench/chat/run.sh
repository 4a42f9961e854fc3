#!/usr/bin/env bash
# The streaming reply benchmark: bundles the entry with the front end's bundler, then runs it under jsdom.
# The entry is copied beside the front end's packages so React resolves from web/node_modules.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
( cd "$here/web" && [ -d node_modules ] || npm ci --no-audit --no-fund >/dev/null )
work="$here/web/node_modules/.tessary-bench-chat"
mkdir -p "$work"
for file in "$here"/bench/chat/*.ts "$here"/bench/chat/*.tsx; do
  sed 's#"\.\./\.\./web/src/#"../../src/#' "$file" > "$work/$(basename "$file")"
done
"$here/web/node_modules/.bin/rolldown" "$work/streamingBench.tsx" --file "$work/streamingBench.mjs" --format esm --platform node >/dev/null
cd "$here/web" && exec node "$work/streamingBench.mjs"
