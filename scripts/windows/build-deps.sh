#!/usr/bin/env bash
# Builds the libraries the Windows shell links statically (libcurl with Schannel, libsodium, brotli, libzip,
# libidn2) from Debian's own source packages with mingw-w64, once: the result is cached outside the build
# folder, keyed on how it is built, so later runs cost nothing. Checkouts that share the cache build it one at
# a time.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
cache=${TESSARY_WINDOWS_DEPS:-/var/cache/tessary-windows-deps}
host=x86_64-w64-mingw32
# The key is the toolchain file and the recipes below the line that starts them (this script's tail): what
# comes before it can change without a rebuild.
recipes="# --- the recipes"
key=$({ sed -n "/^$recipes/,\$p" "$0"; cat "$here/cmake/mingw-w64.cmake"; } | sha256sum | cut -c1-16)
prefix="$cache/$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
# A lock on the cache folder: a second checkout waits here, then finds the first one's build complete.
mkdir -p "$cache"
exec 9<"$cache"
if ! flock -n 9; then
  echo "waiting for another checkout's build of the Windows libraries" >&2
  flock 9
fi
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# What cross-building and running under Wine needs, from Debian's packages.
packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev wine64
  dpkg-dev autoconf automake libtool cmake ninja-build)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600 --no-install-recommends \
    "${missing[@]}" >&2
fi

# Source packages come from the same Debian archive as the binary ones.
if ! apt-cache showsrc curl >/dev/null 2>&1 || [ -z "$(apt-cache showsrc curl 2>/dev/null)" ]; then
  src=/etc/apt/sources.list.d/tessary-deb-src.sources
  {
    echo "Types: deb-src"
    echo "URIs: http://deb.debian.org/debian"
    echo "Suites: bookworm bookworm-updates"
    echo "Components: main"
    echo "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
  } > "$src"
  DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
fi

work=$(mktemp -d "$cache/work.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$prefix"
jobs=$(nproc)
toolchain="$here/cmake/mingw-w64.cmake"

# --- the recipes (the cache's key: see above) -------------------------------------------------------------

fetch() {  # fetch PACKAGE -> prints the unpacked source folder, Debian's patches applied
  (cd "$work" && apt-get source -qq "$1" >/dev/null 2>&1)
  ls -d "$work/$1"-*/ | head -n 1
}

autotools() {  # autotools SOURCE [configure options...]
  local dir=$1; shift
  (cd "$dir" && { [ -x configure ] || autoreconf -fi >/dev/null; } &&
    ./configure --host=$host --prefix="$prefix" --enable-static --disable-shared "$@" >/dev/null &&
    make -j "$jobs" >/dev/null && make install >/dev/null)
}

cmake_lib() {  # cmake_lib SOURCE [cmake options...]
  local dir=$1; shift
  cmake -S "$dir" -B "$dir/_build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_PREFIX_PATH="$prefix" "$@" >/dev/null
  cmake --build "$dir/_build" -j "$jobs" >/dev/null
  cmake --install "$dir/_build" >/dev/null
}

# One stamp per library, so an interrupted run goes on where it stopped.
built() { [ -f "$prefix/.built-$1" ]; }
mark() { touch "$prefix/.built-$1"; }

build_one() {  # build_one LIBRARY SOURCE
  case $1 in
    libsodium) autotools "$2" ;;
    brotli) cmake_lib "$2" -DBROTLI_DISABLE_TESTS=ON ;;
    libidn2) autotools "$2" --disable-doc --without-libiconv-prefix --disable-nls ;;
    libzip) cmake_lib "$2" -DENABLE_OPENSSL=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_BZIP2=OFF \
      -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF ;;
    curl) autotools "$2" --with-schannel --with-zlib --without-libpsl --without-brotli --without-zstd \
      --without-libssh2 --without-nghttp2 --without-librtmp --without-libidn2 --disable-ldap --disable-manual \
      --disable-docs ;;
  esac
}

echo "building the Windows libraries into $prefix (once)" >&2
# The sources are fetched one after another, then built side by side: none needs another, and most of the
# time is spent in configure scripts that use one core each.
declare -A building=()
for library in libsodium brotli libidn2 libzip curl; do
  built "$library" && continue
  source_dir=$(fetch "$library")
  { build_one "$library" "$source_dir" >"$work/$library.log" 2>&1 && mark "$library"; } &
  building[$!]=$library
done
failed=()
for pid in "${!building[@]}"; do
  wait "$pid" || { failed+=("${building[$pid]}"); tail -n 30 "$work/${building[$pid]}.log" >&2; }
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "could not build the Windows libraries: ${failed[*]}" >&2
  exit 1
fi
touch "$prefix/.complete"
echo "$prefix"
