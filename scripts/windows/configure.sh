#!/usr/bin/env bash
# Configures the Windows build folder (given, or build-windows): the Windows libraries, cpp-httplib, the
# WebView2 SDK, the installer tools and the built front end, then CMake with the mingw-w64 toolchain.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$here/build-windows}")
deps=$("$here/scripts/windows/build-deps.sh" | tail -n 1)
httplib=$("$here/scripts/windows/fetch-httplib.sh" | tail -n 1)
webview2=$("$here/scripts/windows/webview2-sdk.sh" | tail -n 1 || true)

# wixl builds the installer; msitools' msiinfo reads one back; the installer's test answers the program's
# start-up message with xdotool, as a user would.
missing=()
for p in wixl msitools xdotool; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600 --no-install-recommends \
    "${missing[@]}" >&2
fi

# The program carries the front end: built here when no build left it in dist/.
if [ -n "$webview2" ] && [ ! -f "$here/dist/index.html" ]; then
  (cd "$here/web" && { [ -d node_modules ] || npm ci --no-audit --no-fund --ignore-scripts >&2; } &&
    NODE_ENV=production npm run --silent build -- --outDir "$here/dist" >&2)
fi

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" -DTESSARY_WINDOWS_DEPS="$deps" \
  -DTESSARY_WINDOWS_HTTPLIB="$httplib" -DTESSARY_WEBVIEW2_SDK="$webview2" -DTESSARY_TARGET="${TARGET:-local}" \
  >/dev/null
echo "$build"
