#!/usr/bin/env bash
# `make test-windows`: cross-builds the Windows shell (with the WebView2 host, the program and its installer
# when the SDK was restored) and its tests with mingw-w64, then runs them with CTest under Wine, inside a
# private network namespace with a Wine prefix and HOME of their own (Wine links the user's folders to
# $HOME, and a wineserver started elsewhere would carry its sockets out of the namespace, so a fresh one
# starts inside).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
# Further arguments go to CTest (`scripts/windows/test.sh build-windows -R msi_install`).
build=$("$here/scripts/windows/configure.sh" "${1:-$here/build-windows}" | tail -n 1)
shift || true
cmake --build "$build" -j "${JOBS:-$(nproc)}"

run_tests() {
  set -euo pipefail
  ip link set lo up
  scratch=$(mktemp -d /tmp/tessary-wine.XXXXXX)  # global: the exit trap reads it
  trap 'WINEPREFIX="$scratch/prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true; kill $(jobs -p) 2>/dev/null; rm -rf "$scratch"' EXIT
  export HOME="$scratch/home" WINEPREFIX="$scratch/prefix" WINEARCH=win64 WINEDEBUG=-all
  # No browser or .NET runtime for the prefix: nothing here needs them, and their installers would ask.
  export WINEDLLOVERRIDES="mscoree=;mshtml="
  unset WAYLAND_DISPLAY
  # A display of this namespace's own for the save dialog's and window "main"'s tests and the installed program.
  mkdir -p "$scratch" && mkfifo "$scratch/display"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
  read -r -t 30 display_number <"$scratch/display"
  export DISPLAY=":$display_number"
  mkdir -p "$HOME/Downloads"
  start_tls_servers "$scratch/tls"
  # The first start builds the prefix (tens of seconds) and starts this namespace's own wineserver; done
  # once before anything is timed.
  /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
  /usr/lib/wine/wine64 cmd /c exit >/dev/null 2>&1 || true
  cd "$1" && shift && ctest --output-on-failure -j 2 "$@"
}
# Two TLS servers for the Schannel tests: one with a certificate for "localhost" from an authority made here,
# one whose certificate vouches for itself. Their addresses and the authority reach the tests by environment.
start_tls_servers() {
  local dir=$1
  mkdir -p "$dir" && cd "$dir"
  local quiet=(-nodes -days 1 -newkey rsa:2048)
  openssl req -x509 "${quiet[@]}" -subj /CN=tessary-test-authority -keyout authority.key -out authority.pem \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign >/dev/null 2>&1
  openssl req "${quiet[@]}" -subj /CN=localhost -keyout issued.key -out issued.csr >/dev/null 2>&1
  printf 'subjectAltName=DNS:localhost\nextendedKeyUsage=serverAuth\n' >issued.ext
  openssl x509 -req -in issued.csr -CA authority.pem -CAkey authority.key -CAcreateserial -days 1 \
    -extfile issued.ext -out issued.pem >/dev/null 2>&1
  openssl req -x509 "${quiet[@]}" -subj /CN=localhost -addext subjectAltName=DNS:localhost \
    -keyout stranger.key -out stranger.pem >/dev/null 2>&1
  openssl s_server -quiet -www -accept 18443 -cert issued.pem -key issued.key </dev/null >/dev/null 2>&1 &
  openssl s_server -quiet -www -accept 18444 -cert stranger.pem -key stranger.key </dev/null >/dev/null 2>&1 &
  for port in 18443 18444; do
    for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done
  done
  export TESSARY_TLS_ISSUED_ORIGIN=https://localhost:18443 TESSARY_TLS_STRANGER_ORIGIN=https://localhost:18444
  TESSARY_TLS_AUTHORITY="Z:$(printf '%s' "$dir/authority.pem" | tr / '\\')"
  export TESSARY_TLS_AUTHORITY
  cd - >/dev/null
}
export -f start_tls_servers run_tests
unshare -n bash -c 'run_tests "$@"' _ "$build" "$@"
