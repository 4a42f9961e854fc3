#!/usr/bin/env bash
# The run pipeline benchmark: bundles the TypeScript entry with the front end's bundler, then runs it.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
out="$here/bench/runs/.build"
mkdir -p "$out"
( cd "$here/web" && [ -d node_modules ] || npm ci --no-audit --no-fund >/dev/null )
"$here/web/node_modules/.bin/rolldown" "$here/bench/runs/runsBench.ts" --file "$out/runsBench.mjs" --format esm --platform node >/dev/null
exec node "$out/runsBench.mjs"
