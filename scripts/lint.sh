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
# The shell's own sources, as the build compiles them (compile_commands.json); tests and tools are left out.
tidy() {
  if [ ! -f "$build/compile_commands.json" ]; then
    echo "no $build/compile_commands.json: run make build first"
    return 1
  fi
  run-clang-tidy -quiet -p "$build" -j "$(nproc)" "^$here/shell/src/" >"$build/clang-tidy.log" 2>&1 && return 0
  grep -E -A3 "(warning|error):" "$build/clang-tidy.log" | head -200
  echo "(whole output: $build/clang-tidy.log)"
  return 1
}
step "clang-tidy" tidy

if [ ${#failed[@]} -gt 0 ]; then
  echo "lint failed: ${failed[*]}"
  exit 1
fi
echo "lint passed"
