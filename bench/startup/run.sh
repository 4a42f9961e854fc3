#!/usr/bin/env bash
# Start-up of the real program beside Debian Chromium in --app mode loading the same dist/, and the
# program's memory signed in with a conversation open.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
missing=()
for p in chromium; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""; [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The signed-in figure stores a credential: a throw-away keyring, never the user's own.
# TESSARY_BENCH_QUICK=1: one run of each (startup.mjs reads it).
exec "$here/scripts/with-test-keyring.sh" node "$here/bench/startup/startup.mjs" "${TESSARY_BUILD_DIR:-$here/build}" "${RUNS:-7}"
