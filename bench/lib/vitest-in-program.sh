#!/usr/bin/env bash
# Runs the Vitest bench of one area (bench/<area>/vitest.config.ts) against the real program, from e2e/ (its
# harness and packages) on a throw-away keyring. Usage: bench/lib/vitest-in-program.sh <area>
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
( cd "$here/e2e" && [ -d node_modules ] || npm ci --no-audit --no-fund >/dev/null )
cd "$here/e2e"
TESSARY_BUILD_DIR="${TESSARY_BUILD_DIR:-$here/build}" exec "$here/scripts/with-test-keyring.sh" \
  npx vitest run --config "$here/bench/$1/vitest.config.ts" --reporter=dot --silent=false
