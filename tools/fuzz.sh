#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for a bounded time, a few at
# a time, each with its own log ($FLOPPET_FUZZ_DIR/TARGET.log). Prints each target's result as it
# ends, then the tail of every failed target's log; fails when any target failed.
# Usage: tools/fuzz.sh [seconds per target, default 20]. Environment:
#   FLOPPET_FUZZ_DIR       build folder (default: build-fuzz)
#   FLOPPET_FUZZ_JOBS      targets run at once (default: a quarter of the cores, at least 1)
#   FLOPPET_JOBS           parallel compile jobs (default: every core)
#   FLOPPET_FUZZ_NO_BUILD  1: run what is built, without setting up or building
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
secs=${1:-20}
build=${FLOPPET_FUZZ_DIR:-$root/build-fuzz}
jobs=${FLOPPET_FUZZ_JOBS:-$(( $(nproc) / 4 ))}
[[ $jobs =~ ^[0-9]+$ ]] && (( jobs >= 1 )) || jobs=1
# As in tools/build.sh: a clone in another folder reuses what any checkout compiled.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}

if [ "${FLOPPET_FUZZ_NO_BUILD:-}" != 1 ]; then
  bash "$root/tools/setup.sh"
  gen=()
  command -v ninja >/dev/null && gen=(-G Ninja)
  if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" "${gen[@]}" -DFLOPPET_FUZZ=ON \
      -DFLOPPET_CHECK_LAYERS="${FLOPPET_CHECK_LAYERS:-ON}"
  fi
  cmake --build "$build" -j"${FLOPPET_JOBS:-$(nproc)}" --target fuzz_all
fi

targets=()
while read -r target; do
  [ -n "$target" ] && targets+=("$target")
done < "$build/fuzz-targets.txt"

work=$(mktemp -d)
cleanup() {
  local p
  for p in $(jobs -p); do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# run_target <target>: one fuzz run; its exit status goes to $work/<target>.rc, its output to its log.
run_target() {
  local target=$1 exe corpus seeds log=$build/$1.log rc=0 start=$SECONDS
  exe=$(find "$build/tests/fuzz" -type f -name "$target" -perm -u+x -print -quit)
  if [ -z "$exe" ]; then
    echo "fuzz: no executable $target under $build/tests/fuzz" > "$log"
    rc=127
  else
    corpus=$work/corpus-$target
    mkdir -p "$corpus"
    seeds="$root/tests/fuzz/$target/seeds"
    [ -d "$seeds" ] && cp -r "$seeds/." "$corpus/"
    # One input past -timeout seconds (a hang) or the process past -rss_limit_mb fails, as a crash does.
    "$exe" -max_total_time="$secs" -timeout=10 -print_final_stats=1 -rss_limit_mb=2048 "$corpus" > "$log" 2>&1 || rc=$?
    rm -rf "$corpus"
  fi
  echo "$rc" > "$work/$target.rc"
  if [ "$rc" -eq 0 ]; then
    echo "fuzz: $target passed in $(( SECONDS - start ))s ($(grep -m1 -oE 'stat::number_of_executed_units: *[0-9]+' "$log" || echo 'no stats'))"
  else
    echo "fuzz: $target FAILED (exit $rc) after $(( SECONDS - start ))s; log: $log"
  fi
}

echo "fuzz: ${#targets[@]} targets for ${secs}s each, $jobs at a time"
running=0
for target in "${targets[@]}"; do
  if (( running >= jobs )); then
    wait -n || true
    running=$(( running - 1 ))
  fi
  echo "fuzz: $target for ${secs}s"
  run_target "$target" &
  running=$(( running + 1 ))
done
wait || true

status=0
failed=()
for target in "${targets[@]}"; do
  rc=$(cat "$work/$target.rc" 2>/dev/null || echo "none")
  if [ "$rc" != 0 ]; then
    failed+=("$target")
    echo "fuzz: ---- $target FAILED (exit $rc), the end of $build/$target.log:"
    tail -n 60 "$build/$target.log" 2>/dev/null || echo "(no log)"
    status=1
  fi
done
if [ $status -eq 0 ]; then
  echo "fuzz: all ${#targets[@]} targets passed"
else
  echo "fuzz: ${#failed[@]} of ${#targets[@]} targets failed: ${failed[*]}"
fi
exit $status
