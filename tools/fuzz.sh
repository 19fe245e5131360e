#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for a bounded time.
# Usage: tools/fuzz.sh [seconds per target, default 20]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
secs=${1:-20}
build=${FLOPPET_FUZZ_DIR:-$root/build-fuzz}
bash "$root/tools/setup.sh"
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" "${gen[@]}" -DFLOPPET_FUZZ=ON
fi
cmake --build "$build" -j"$(nproc)" --target fuzz_all
status=0
while read -r target; do
  [ -n "$target" ] || continue
  exe=$(find "$build/tests/fuzz" -type f -name "$target" -perm -u+x | head -n 1)
  corpus=$(mktemp -d)
  seeds="$root/tests/fuzz/$target/seeds"
  [ -d "$seeds" ] && cp -r "$seeds/." "$corpus/"
  echo "fuzz: $target for ${secs}s"
  # One input past -timeout seconds (a hang) or the process past -rss_limit_mb fails, as a crash does.
  if ! "$exe" -max_total_time="$secs" -timeout=10 -print_final_stats=1 -rss_limit_mb=2048 "$corpus" > "$build/$target.log" 2>&1; then
    echo "fuzz: $target FAILED"; tail -n 60 "$build/$target.log"; status=1
  else
    grep -E 'stat::number_of_executed_units' "$build/$target.log" || true
  fi
  rm -rf "$corpus"
done < "$build/fuzz-targets.txt"
exit $status
