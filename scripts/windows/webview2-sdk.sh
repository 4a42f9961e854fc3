#!/usr/bin/env bash
# Restores the pinned WebView2 SDK (headers and WebView2Loader.dll) with `dotnet restore` of a stub project
# and its lock file, into a cache outside the tree; prints the package's folder on the last line. Without
# the .NET SDK, or when the registry does not answer, it says why on stderr and prints nothing, and the
# Windows build goes on without its web-view host.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${TESSARY_WEBVIEW2_CACHE:-/var/cache/tessary-webview2}
version=$(sed -n 's/.*Include="Microsoft.Web.WebView2" Version="\[\([0-9.]*\)\]".*/\1/p' "$here/webview2-sdk/WebView2Sdk.csproj")
package="$cache/packages/microsoft.web.webview2/$version"
if [ -f "$package/.restored" ]; then
  echo "$package"
  exit 0
fi
if ! command -v dotnet >/dev/null 2>&1; then
  echo "webview2-sdk: no dotnet on PATH; the .NET SDK restores the WebView2 package" >&2
  exit 0
fi
# The project is restored from a copy, so that restore's obj/ never lands in the tree.
project="$cache/project"
mkdir -p "$project"
cp "$here/webview2-sdk/WebView2Sdk.csproj" "$here/webview2-sdk/packages.lock.json" "$project/"
if ! DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 dotnet restore "$project/WebView2Sdk.csproj" --locked-mode \
  --packages "$cache/packages" >"$cache/restore.log" 2>&1; then
  echo "webview2-sdk: dotnet restore failed:" >&2
  cat "$cache/restore.log" >&2
  exit 0
fi
for needed in build/native/include/WebView2.h build/native/x64/WebView2Loader.dll; do
  [ -f "$package/$needed" ] || { echo "webview2-sdk: the restored package has no $needed" >&2; exit 0; }
done
touch "$package/.restored"
echo "$package"
