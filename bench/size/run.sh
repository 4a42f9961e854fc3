#!/usr/bin/env bash
# What a user downloads before the first screen: the main script named by dist/index.html, brotli-compressed
# as the asset table stores it, beside the figure it started from. Instant, so quick mode is the same run.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
exec node "$here/bench/size/mainScript.mjs" "$here/dist"
