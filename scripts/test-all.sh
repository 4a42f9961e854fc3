#!/usr/bin/env bash
# `make test`: every suite, in order; reports each and fails if any failed.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$here/build}")  # suites cd elsewhere: make the build folder absolute
failed=()
logs=$(mktemp -d "${TMPDIR:-/tmp}/tessary-test-all.XXXXXX")
tidy_pid=""
trap '[ -z "$tidy_pid" ] || kill -- "-$tidy_pid" 2>/dev/null; rm -rf "$logs"' EXIT

suite() {
  local name=$1; shift
  local log="$logs/$(ls "$logs" | wc -l)" start=$SECONDS
  echo "=== $name"
  if "$@" 2>&1 | tee "$log"; then
    echo "=== $name: passed ($((SECONDS - start)) s)"
  else
    echo "=== $name: FAILED ($((SECONDS - start)) s)"
    failed+=("$name")
    echo "$name" >"$log.failed"
  fi
}

suite "format checks and linters" "$here/scripts/lint.sh" "$build" --without-clang-tidy
# clang-tidy is mostly the parsing of system headers, minutes of CPU that need nothing from the tests: it runs
# beside them at the lowest priority, on what the end-to-end lanes leave idle, and reports before the benches
# (which it would disturb). A process group of its own, so that stopping this script stops it.
setsid -w nice -n 19 bash -c '"$1" "$2"; status=$?; echo "(clang-tidy took $SECONDS s)"; exit $status' \
  _ "$here/scripts/lint/clang-tidy.sh" "$build" >"$logs/clang-tidy.out" 2>&1 &
tidy_pid=$!
suite "C++ (GoogleTest)" bash -c "cd '$build' && ctest --output-on-failure -j $(nproc)"
suite "front end (Vitest)" bash -c "cd '$here/web' && npm run --silent typecheck && npm test --silent"
[ -f "$here/devservice/package.json" ] && suite "stand-in service" bash -c "cd '$here/devservice' && npm test --silent"
# The real program under Xvfb through WebKitWebDriver, against the stand-in service, in lanes side by side,
# each inside a private D-Bus session with an unlocked test keyring.
[ -f "$here/e2e/package.json" ] && suite "end to end (real program)" \
  bash -c "cd '$here/e2e' && npm run --silent typecheck && '$here/scripts/e2e-lanes.sh' '$build'"
wait "$tidy_pid"
echo $? >"$logs/clang-tidy.status"
tidy_pid=""
suite "clang-tidy (beside the tests)" bash -c "cat '$logs/clang-tidy.out'; exit \$(cat '$logs/clang-tidy.status')"
# Every benchmark once in quick mode: fails only if one no longer runs to the end (no figure is judged).
suite "benchmarks still run (quick mode)" env TESSARY_BENCH_QUICK=1 "$here/scripts/bench-all.sh" "$build"

if [ ${#failed[@]} -gt 0 ]; then
  # What failed, once more at the end, where a short tail of the output still shows it.
  for mark in "$logs"/*.failed; do
    echo "--- $(cat "$mark")"
    sed 's/\x1b\[[0-9;]*m//g' "${mark%.failed}" | grep -E '^ *(FAIL|×|✗|❯ tests/)|FAILED|error:|Error:' | tail -n 40
  done
  echo "failed suites: ${failed[*]}"
  exit 1
fi
echo "all suites passed"
