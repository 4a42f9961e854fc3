#!/usr/bin/env bash
# `make lint`: format checks (nothing is rewritten) and linters, C++ and TypeScript; fails on any finding.
# Fix formatting with `npx prettier --write <files>` and `clang-format -i <files>`.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$here/build}")
cd "$here"
failed=()

step() {
  local name=$1; shift
  echo "--- $name"
  "$@" || failed+=("$name")
}

mapfile -t cpp_files < <(find shell bench -name '*.cpp' -o -name '*.h' | sort)
step "clang-format" clang-format --dry-run -Werror "${cpp_files[@]}"
step "prettier" npx --no-install prettier --check --log-level warn .
step "eslint" npx --no-install eslint --max-warnings 0 web devservice e2e
step "shell include directions" node scripts/lint/shell-includes.mjs shell/src
# Benches are bundled or run without a type check of their own: a renamed page API must fail here.
step "bench types" web/node_modules/.bin/tsc -p bench/tsconfig.json
# clang-tidy, unless the caller runs it on its own (test-all.sh runs it beside the tests).
[ "${2:-}" = "--without-clang-tidy" ] || step "clang-tidy" "$here/scripts/lint/clang-tidy.sh" "$build"

if [ ${#failed[@]} -gt 0 ]; then
  echo "lint failed: ${failed[*]}"
  exit 1
fi
echo "lint passed"
