#!/usr/bin/env bash
# Soak run of networked play (outside CI): the lobby program, a host and three clients of the
# headless game on loopback, every game dropping and doubling a share of its unreliable datagrams,
# for a given time. It samples each game's resident memory, then ends them as a user would and
# checks that none crashed, that memory did not keep growing, and that every peer ended with the
# same state hash (the session's players and the level's bodies, to the centimetre).
# Usage: tools/soak-peers.sh [SECONDS=600] [LOSS=0.25] [DUPLICATION=LOSS]; FLOPPET_BUILD_DIR as
# for tools/build.sh. Prints one line per check and exits non-zero when one fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${FLOPPET_BUILD_DIR:-$root/build}
seconds=${1:-600}
loss=${2:-0.25}
dup=${3:-$loss}
game=$build/apps/floppet/floppet
lobbyprog=$build/apps/floppet-lobby/floppet-lobby
work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT
port=$(python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$lobbyprog" --port "$port" --bind 127.0.0.1 >"$work/lobby.log" 2>&1 &
lobby=$!
sleep 0.5
peer() {  # name, extra options...
  local name=$1; shift
  FLOPPET_DATA_DIR="$work/$name" "$game" --headless --scene Intro --user "$name" --lobby "127.0.0.1:$port" \
    --host-port 0 --datagram-loss "$loss" --datagram-duplication "$dup" --dump "$work/$name.dump" "$@" \
    >"$work/$name.log" 2>&1 &
  pids+=($!)
}
peer hostu --host --token-file "$work/token"
for _ in $(seq 1 120); do [ -f "$work/token" ] && break; sleep 0.5; done
[ -f "$work/token" ] || { echo "soak: the host did not come up"; cat "$work/hostu.log"; exit 1; }
for c in c1 c2 c3; do peer "$c" --join "$(cat "$work/token")"; done
names=(hostu c1 c2 c3)
echo "soak: ${seconds}s, loss $loss, duplication $dup, lobby port $port"
start=$(date +%s)
: >"$work/rss.csv"
while [ $(( $(date +%s) - start )) -lt "$seconds" ]; do
  line=$(( $(date +%s) - start ))
  for p in "${pids[@]}"; do
    line+=",$(awk '/VmRSS/ {print $2}' "/proc/$p/status" 2>/dev/null || echo 0)"
  done
  echo "$line" >>"$work/rss.csv"
  sleep 10
done
status=0
for i in "${!pids[@]}"; do
  kill -TERM "${pids[$i]}" 2>/dev/null || true
done
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then rc=0; else rc=$?; fi
  if [ "$rc" -ne 0 ]; then echo "soak: ${names[$i]} ended with $rc"; tail -20 "$work/${names[$i]}.log"; status=1; fi
done
pids=()
kill -TERM "$lobby" 2>/dev/null || true
python3 - "$work" "${names[@]}" <<'PY' || status=1
import hashlib, statistics, sys
work, names = sys.argv[1], sys.argv[2:]
rows = [list(map(int, l.split(","))) for l in open(work + "/rss.csv") if l.strip()]
ok = True
for i, name in enumerate(names):
    series = [r[i + 1] for r in rows if r[i + 1] > 0]
    if len(series) < 6:
        print("soak: %s: too few memory samples (%d)" % (name, len(series))); ok = False; continue
    third = len(series) // 3
    early, late = statistics.median(series[third:2 * third]), statistics.median(series[2 * third:])
    growth = (late - early) / early
    print("soak: %s memory %d kB -> %d kB (%.1f %%, peak %d kB)" % (name, early, late, 100 * growth, max(series)))
    if growth > 0.10:
        print("soak: %s: memory keeps growing" % name); ok = False
def state(name):
    lines = open("%s/%s.dump" % (work, name)).read().splitlines()
    players = sorted(l.split()[1] for l in lines if l.startswith("player "))
    bodies = []
    for l in lines:
        w = l.split()
        if l.startswith("Intro/") and len(w) >= 4:
            bodies.append("%s %s" % (w[0], " ".join("%.2f" % float.fromhex(x) for x in w[1:4])))
    return players, hashlib.md5("\n".join(players + sorted(bodies)).encode()).hexdigest()
states = {n: state(n) for n in names}
for n, (players, h) in states.items():
    print("soak: %s state %s players %s" % (n, h[:12], ",".join(players)))
if len({h for _, h in states.values()}) != 1:
    print("soak: the peers' states differ"); ok = False
if len(states[names[0]][0]) != len(names):
    print("soak: the host does not have every player"); ok = False
sys.exit(0 if ok else 1)
PY
[ "$status" -eq 0 ] && echo "soak: passed" || echo "soak: FAILED"
exit "$status"
