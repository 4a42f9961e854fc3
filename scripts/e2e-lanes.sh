#!/usr/bin/env bash
# The end-to-end files in lanes that run side by side. The local build talks to the stand-in service on a
# fixed port, so each lane gets a network namespace of its own, and in it its own throw-away keyring, X
# display and stand-in. A running program keeps about two cores busy while it starts and paints, but a lane
# also spends much of its time waiting (on timers, the stand-in, runs held on purpose): one lane leaves half of
# two cores idle. So there is a lane per two cores, and never fewer than two. Files are dealt out longest first
# by e2e/durations.tsv (seconds; a file not listed counts as a middling one), so the lanes end at about the
# same time.
#   scripts/e2e-lanes.sh BUILD_DIR [FILE...]   (files relative to e2e/; all of them by default)
# E2E_LANES sets the number of lanes; without private network namespaces the files run in one lane, as
# before.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$here/build}")
e2e="$here/e2e"
cd "$e2e" || exit 1

lanes=$(($(nproc) / 2))
((lanes < 2)) && lanes=2
lanes=${E2E_LANES:-$lanes}
((lanes > 4)) && lanes=4
((lanes < 1)) && lanes=1
namespaces=1
if ! unshare -n true 2>/dev/null || ! command -v ip >/dev/null; then
  namespaces=""
  lanes=1
fi

if [ $# -gt 1 ]; then
  files=("${@:2}")
else
  mapfile -t files < <(find tests -name '*.e2e.test.ts' | sort)
fi
# Longest first, each file to the lane with the least work so far.
mapfile -t dealt < <(
  awk -F'\t' -v lanes="$lanes" '
    FNR == NR { seconds[$1] = $2; next }
    { weight = ($0 in seconds) ? seconds[$0] : 40; print weight "\t" $0 }
  ' durations.tsv <(printf '%s\n' "${files[@]}") |
    sort -t$'\t' -k1,1nr -k2,2 |
    awk -F'\t' -v lanes="$lanes" '
      { best = 0; for (l = 1; l < lanes; l++) if (load[l] < load[best]) best = l
        load[best] += $1; lane[best] = lane[best] " " $2 }
      END { for (l = 0; l < lanes; l++) print lane[l] }
    '
)

logs=$(mktemp -d "${TMPDIR:-/tmp}/tessary-e2e-lanes.XXXXXX")
pids=() running=()
# Each lane is a process group of its own: stopping this script stops every program the lanes started.
stop_lanes() {
  local pid
  for pid in "${running[@]}"; do kill -TERM -- "-$pid" 2>/dev/null; done
}
trap 'stop_lanes; rm -rf "$logs"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
keyring="$here/scripts/with-test-keyring.sh"
for i in "${!dealt[@]}"; do
  read -r -a mine <<<"${dealt[$i]}"
  [ ${#mine[@]} -eq 0 ] && continue
  echo "lane $((i + 1)):${dealt[$i]}"
  run=(env TESSARY_BUILD_DIR="$build" "$keyring" npx vitest run "${mine[@]}")
  # Side by side, each lane draws on an X server of its own: windows on a shared display would cover one
  # another, and tests read the screen's pixels.
  ((lanes > 1)) && run=(env -u DISPLAY "${run[@]}")
  if [ -n "$namespaces" ]; then
    setsid unshare -n bash -c 'ip link set lo up && exec "$@"' lane "${run[@]}" >"$logs/$i" 2>&1 &
  else
    setsid "${run[@]}" >"$logs/$i" 2>&1 &
  fi
  pids[i]=$!
  running+=($!)
done

failed=()
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || failed+=("$i")
done
running=()
for i in "${!pids[@]}"; do
  echo "--- lane $((i + 1))"
  cat "$logs/$i"
done
if [ ${#failed[@]} -gt 0 ]; then
  # Repeated last, where a short log tail still shows them.
  echo "--- what failed"
  for i in "${failed[@]}"; do
    sed 's/\x1b\[[0-9;]*m//g' "$logs/$i" | grep -E '^ *(FAIL|×|❯ tests/)' | sed "s/^/lane $((i + 1)): /"
  done
  exit 1
fi
