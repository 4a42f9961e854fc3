#!/usr/bin/env bash
# `make run`: the local stand-in service on 127.0.0.1:18000 (unless one is already listening), then
# the program, built for the local target. The stand-in stops when the program ends.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$here/build/shell/tessary-desktop}

service_pid=""
cleanup() { [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null || true; }
trap cleanup EXIT

if [ -f "$here/devservice/package.json" ] && ! (exec 3<>/dev/tcp/127.0.0.1/18000) 2>/dev/null; then
  (cd "$here/devservice" && npm run --silent build)
  node "$here/devservice/dist/main.js" &
  service_pid=$!
  for _ in $(seq 1 50); do (exec 3<>/dev/tcp/127.0.0.1/18000) 2>/dev/null && break; sleep 0.1; done
  echo "stand-in service on http://127.0.0.1:18000 (demo account: demo / demo-pass)"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "no display: starting the program under a virtual X server (xvfb-run)"
  exec_prefix=(xvfb-run -a -s "-screen 0 1600x1000x24")
else
  exec_prefix=()
fi
"${exec_prefix[@]}" "$program" "${@:2}"
