#!/usr/bin/env bash
# `make package-windows`: builds the Windows program and its installer; prints the package's path.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$("$here/scripts/windows/configure.sh" "${1:-$here/build-windows}" | tail -n 1)
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target package
ls "$build"/tessary-desktop-*-x64.msi
