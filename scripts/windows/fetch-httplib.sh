#!/usr/bin/env bash
# The loopback server of the HTTP tests needs cpp-httplib whole: Debian's package splits it into a header and
# a Linux library, so the Windows build takes the header-only form from Debian's source package, once, cached
# beside the Windows libraries. Prints the folder that holds httplib.h. (Run after build-deps.sh, which makes
# the source packages reachable.)
set -euo pipefail
cache=${TESSARY_WINDOWS_DEPS:-/var/cache/tessary-windows-deps}
version=$(dpkg-query -W -f='${Version}' libcpp-httplib-dev 2>/dev/null || echo unknown)
folder="$cache/httplib-$version"
if [ ! -f "$folder/httplib.h" ]; then
  mkdir -p "$cache"
  work=$(mktemp -d "$cache/work.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  (cd "$work" && apt-get source -qq cpp-httplib >/dev/null 2>&1)
  mkdir -p "$folder"
  cp "$(ls -d "$work"/cpp-httplib-*/ | head -n 1)/httplib.h" "$folder/httplib.h.part"
  mv "$folder/httplib.h.part" "$folder/httplib.h"
fi
echo "$folder"
