#!/usr/bin/env bash
# The loopback server of the HTTP tests needs cpp-httplib whole: Debian's package splits it into a header and
# a Linux library, so the Windows build takes the header-only form from Debian's source package, once, cached
# beside the Windows libraries. Prints the folder that holds httplib.h.
set -euo pipefail
cache=${TESSARY_WINDOWS_DEPS:-/var/cache/tessary-windows-deps}
version=$(dpkg-query -W -f='${Version}' libcpp-httplib-dev 2>/dev/null || echo unknown)
folder="$cache/httplib-$version"
if [ ! -f "$folder/httplib.h" ]; then
  # build-deps.sh makes Debian's source packages reachable only when it builds; its libraries may come from
  # its cache, so this makes sure of them itself.
  if ! dpkg-query -W -f='${Status}' dpkg-dev 2>/dev/null | grep -q "install ok installed"; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600 --no-install-recommends \
      dpkg-dev >&2
  fi
  if [ -z "$(apt-cache showsrc cpp-httplib 2>/dev/null)" ]; then
    {
      echo "Types: deb-src"
      echo "URIs: http://deb.debian.org/debian"
      echo "Suites: bookworm bookworm-updates"
      echo "Components: main"
      echo "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
    } >/etc/apt/sources.list.d/tessary-deb-src.sources
    DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
  fi
  mkdir -p "$cache"
  work=$(mktemp -d "$cache/work.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  (cd "$work" && apt-get source -qq cpp-httplib >/dev/null 2>&1)
  mkdir -p "$folder"
  cp "$(ls -d "$work"/cpp-httplib-*/ | head -n 1)/httplib.h" "$folder/httplib.h.part"
  mv "$folder/httplib.h.part" "$folder/httplib.h"
fi
echo "$folder"
