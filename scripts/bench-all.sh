#!/usr/bin/env bash
# `make bench`: every benchmark under bench/*/run.sh, each printing its own figures. Not a test.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# Made absolute: each benchmark runs from its own folder.
build=$(cd "${1:-$here/build}" && pwd)
status=0
for runner in "$here"/bench/*/run.sh; do
  [ -x "$runner" ] || continue
  echo "=== $(basename "$(dirname "$runner")")"
  TESSARY_BUILD_DIR="$build" "$runner" || status=1
done
exit $status
