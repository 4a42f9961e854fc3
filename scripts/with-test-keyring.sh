#!/usr/bin/env bash
# Runs a command against a throw-away Secret Service: a private D-Bus session bus and a
# gnome-keyring daemon whose "login" collection is created and unlocked with a throw-away password.
# Nothing of the caller's own keyring or session bus is touched; everything is removed afterwards.
#   scripts/with-test-keyring.sh [--without-keyring] <command> [args...]
# --without-keyring: the private bus only, with no Secret Service on it.
# The command sees DBUS_SESSION_BUS_ADDRESS (the private bus) and TESSARY_TEST_KEYRING ("unlocked" or
# "absent"), by which tests know they are not looking at a real user's keyring. Works headless and as
# root.
set -euo pipefail

with_keyring=1
if [ "${1:-}" = "--without-keyring" ]; then
  with_keyring=""
  shift
fi
if [ $# -eq 0 ]; then
  echo "usage: $0 [--without-keyring] <command> [args...]" >&2
  exit 2
fi

workdir=$(mktemp -d "${TMPDIR:-/tmp}/tessary-keyring.XXXXXX")
chmod 700 "$workdir"
mkdir -m 700 "$workdir/data" "$workdir/runtime"
bus_pid="" keyring_pid=""

cleanup() {
  local status=$?
  [ -n "$keyring_pid" ] && kill "$keyring_pid" 2>/dev/null && wait "$keyring_pid" 2>/dev/null
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null && wait "$bus_pid" 2>/dev/null
  rm -rf "$workdir"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A bus without service activation: nothing (no second keyring, no graphical prompter) can be
# started behind our back, so what the tests see is exactly the daemon below.
cat > "$workdir/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$workdir</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF

dbus-daemon --config-file="$workdir/bus.conf" --nofork --print-address=3 3>"$workdir/bus-address" 2>"$workdir/bus.log" &
bus_pid=$!
for _ in $(seq 100); do
  [ -s "$workdir/bus-address" ] && break
  sleep 0.05
done
if [ ! -s "$workdir/bus-address" ]; then
  echo "with-test-keyring: the private D-Bus session did not start" >&2
  cat "$workdir/bus.log" >&2
  exit 1
fi
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$workdir/bus-address")

if [ -z "$with_keyring" ]; then
  export TESSARY_TEST_KEYRING=absent
  set +e
  "$@"
  status=$?
  set -e
  exit "$status"
fi

password="throwaway-$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"

# --unlock reads the password on stdin and creates the "login" collection with it when it is missing.
# The daemon's own files live in the work folder (keyrings under XDG_DATA_HOME, its control socket
# under XDG_RUNTIME_DIR).
printf '%s' "$password" | env XDG_DATA_HOME="$workdir/data" XDG_RUNTIME_DIR="$workdir/runtime" \
  gnome-keyring-daemon --foreground --unlock --components=secrets >"$workdir/keyring.log" 2>&1 &
keyring_pid=$!

secret_service() {  # <method> <args...> on the Secret Service object, without activating anything
  gdbus call --session --dest org.freedesktop.secrets --object-path /org/freedesktop/secrets \
    --method "org.freedesktop.Secret.Service.$1" "${@:2}" 2>/dev/null
}
ready=""
for _ in $(seq 200); do
  if ! kill -0 "$keyring_pid" 2>/dev/null; then break; fi
  if secret_service ReadAlias default | grep -q "/collection/login'"; then ready=1; break; fi
  sleep 0.05
done
if [ -z "$ready" ]; then
  echo "with-test-keyring: gnome-keyring did not come up with an unlocked login collection" >&2
  cat "$workdir/keyring.log" >&2
  exit 1
fi
# The collection must also be unlocked, or every test would meet a prompt.
if ! gdbus call --session --dest org.freedesktop.secrets --object-path /org/freedesktop/secrets/collection/login \
     --method org.freedesktop.DBus.Properties.Get org.freedesktop.Secret.Collection Locked 2>/dev/null \
     | grep -q '<false>'; then
  echo "with-test-keyring: the login collection is locked" >&2
  exit 1
fi

unset password
export TESSARY_TEST_KEYRING=unlocked
set +e
"$@"
status=$?
set -e
exit "$status"
