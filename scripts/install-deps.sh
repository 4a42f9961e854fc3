#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, skipping what is already there.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  build-essential cmake pkg-config ninja-build ccache
  libgtk-3-dev libwebkit2gtk-4.1-dev webkit2gtk-driver
  libsecret-1-dev gnome-keyring libsecret-tools dbus dbus-x11
  libcurl4-openssl-dev libsodium-dev libbrotli-dev nlohmann-json3-dev libboost-dev libzip-dev libidn2-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev openssl
  xvfb xauth brotli xclip x11-utils python3-gi gir1.2-gtk-3.0 libxtst6
  # the end-to-end lanes each bring up the loopback of their own network namespace
  iproute2
  clang libclang-rt-14-dev
  fonts-noto-cjk
  # the e2e harness's slow folder is a FUSE mount on fusepy (it brings libfuse2)
  python3-fusepy
  clang-format clang-tidy
  # `make test` runs every benchmark once, the start-up one beside Chromium among them
  chromium
  nodejs npm
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The machine's own Node.js may come from elsewhere; only install Debian's when none is present.
if command -v node >/dev/null 2>&1; then
  missing=("${missing[@]/nodejs}"); missing=("${missing[@]/npm}")
fi
missing=($(printf '%s\n' "${missing[@]}" | grep -v '^$' || true))
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The front end's bundler needs Node.js 20.19+ or 22.12+; Debian 12's own nodejs (18) is too old, and
# the build would only stop much later, deep inside the front-end tools.
if ! node -e 'const [a, b] = process.versions.node.split(".").map(Number); process.exit((a === 20 && b >= 19) || (a === 22 && b >= 12) || a > 22 ? 0 : 1)'; then
  echo "install-deps: Node.js $(node --version) is too old: the front-end tools need 20.19+ or 22.12+. Install a newer Node.js and npm, then run this again." >&2
  exit 1
fi

# Front-end packages, from the committed lock files, only when the lock changed since the last install
# (the root one holds the formatters and linters).
# Install scripts are not run: nothing we use needs them, and some would download browser drivers.
for dir in . web devservice e2e; do
  [ -f "$here/$dir/package-lock.json" ] || continue
  stamp="$here/$dir/node_modules/.install-stamp"
  if [ ! -f "$stamp" ] || ! cmp -s "$here/$dir/package-lock.json" "$stamp"; then
    (cd "$here/$dir" && npm ci --no-audit --no-fund --ignore-scripts)
    cp "$here/$dir/package-lock.json" "$stamp"
  fi
done
