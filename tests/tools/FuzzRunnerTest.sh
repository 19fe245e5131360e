#!/usr/bin/env bash
# tools/fuzz.sh's runner without a fuzz build (FLOPPET_FUZZ_NO_BUILD=1): stand-in targets that sleep
# and pass or fail. It runs FLOPPET_FUZZ_JOBS of them at once, each with its own log and the
# libFuzzer options and seed corpus it always had; it reports every target and fails when one
# failed, printing that target's log tail.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

# fake_build <dir> <name:seconds:exit...>: a build folder with stand-in targets.
fake_build() {
  local dir=$1 entry name secs code
  shift
  mkdir -p "$dir/tests/fuzz/bin"
  : >"$dir/fuzz-targets.txt"
  for entry in "$@"; do
    IFS=: read -r name secs code <<<"$entry"
    echo "$name" >>"$dir/fuzz-targets.txt"
    cat >"$dir/tests/fuzz/bin/$name" <<EOF
#!/usr/bin/env bash
echo "$name args: \$*"
echo "$name corpus: \$(ls "\${@: -1}" | tr '\n' ' ')"
echo "$name started \$(date +%s.%N)"
sleep $secs
echo "$name line for the tail"
echo "stat::number_of_executed_units: 123"
echo "$name ended \$(date +%s.%N)"
exit $code
EOF
    chmod +x "$dir/tests/fuzz/bin/$name"
  done
}

# run <jobs> <build dir>: runs the runner, sets $out, $rc and $took (seconds).
run() {
  local t0=$SECONDS
  out=$(FLOPPET_FUZZ_NO_BUILD=1 FLOPPET_FUZZ_JOBS=$1 FLOPPET_FUZZ_DIR=$2 bash "$root/tools/fuzz.sh" 3 2>&1); rc=$?
  took=$((SECONDS - t0))
}
# most_at_once <build dir> <targets...>: the largest number of targets whose runs overlapped.
most_at_once() {
  local dir=$1
  shift
  for t in "$@"; do
    awk -v t="$t" '$2 == "started" { s = $3 } $2 == "ended" { print s, "+1"; print $3, "-1" }' "$dir/$t.log"
  done | sort -n -k1,1 -k2,2n | awk '{ n += $2; if (n > m) m = n } END { print m + 0 }'
}

# Six passing targets of 1 s, two at a time: all pass, never more than two at once.
b=$work/pass
names=(a1 a2 a3 a4 a5 a6)
entries=()
for n in "${names[@]}"; do entries+=("$n:1:0"); done
fake_build "$b" "${entries[@]}"
run 2 "$b"
[ $rc -eq 0 ] || fail "six passing targets: exit $rc: $out"
for n in "${names[@]}"; do
  [[ $out == *"fuzz: $n passed"* ]] || fail "no result for $n: $out"
  [ -s "$b/$n.log" ] || fail "$n has no log of its own"
done
m=$(most_at_once "$b" "${names[@]}")
[ "$m" -eq 2 ] || fail "two at a time ran $m at once"
[[ $out == *"all 6 targets passed"* ]] || fail "no summary: $out"
[[ $out == *"stat::number_of_executed_units: 123"* ]] || fail "no stats line: $out"
grep -q -- "-max_total_time=3 -timeout=10 -print_final_stats=1 -rss_limit_mb=2048" "$b/a1.log" ||
  fail "the libFuzzer options changed: $(head -1 "$b/a1.log")"
echo "ok: six targets two at a time (at most $m at once, ${took}s)"

# The same with six at once takes about one target's time.
run 6 "$b"
m=$(most_at_once "$b" "${names[@]}")
[ $rc -eq 0 ] && [ "$m" -ge 4 ] || fail "six at a time: exit $rc, at most $m at once"
echo "ok: six targets six at a time (at most $m at once, ${took}s)"

# A failing target fails the run, the others still run and pass, its log tail is printed.
b=$work/mixed
fake_build "$b" ok1:1:0 bad:1:3 ok2:1:0
run 2 "$b"
[ $rc -ne 0 ] || fail "a failing target did not fail the run: $out"
[[ $out == *"fuzz: bad FAILED (exit 3)"* ]] || fail "no failure line for bad: $out"
[[ $out == *"bad line for the tail"* ]] || fail "the failed target's log tail is not printed: $out"
[[ $out == *"fuzz: ok1 passed"* && $out == *"fuzz: ok2 passed"* ]] || fail "the passing targets are not reported: $out"
[[ $out == *"ok1 line for the tail"* ]] && fail "a passing target's log is printed: $out"
[[ $out == *"1 of 3 targets failed: bad"* ]] || fail "no summary of the failure: $out"
echo "ok: a failing target fails the run and shows its log"

# A target without an executable is a failure; the seeds of a target reach its corpus.
b=$work/seeds
fake_build "$b" session_server:0:0
echo missing >>"$b/fuzz-targets.txt"
run 1 "$b"
[ $rc -ne 0 ] && [[ $out == *"fuzz: missing FAILED"* ]] || fail "a missing target did not fail: $out"
if [ -d "$root/tests/fuzz/session_server/seeds" ]; then
  seed=$(ls "$root/tests/fuzz/session_server/seeds" | head -n 1)
  grep -q -- "$seed" "$b/session_server.log" || fail "the seeds are not in the corpus: $(cat "$b/session_server.log")"
fi
# Jobs from the environment that are no number fall back to one at a time.
run nonsense "$b"
[[ $out == *"1 at a time"* ]] || fail "FLOPPET_FUZZ_JOBS=nonsense: $out"
# Without FLOPPET_FUZZ_JOBS: a quarter of the cores, at least one.
want=$(( $(nproc) / 4 )); (( want >= 1 )) || want=1
run "" "$b"
[[ $out == *"$want at a time"* ]] || fail "the default is not $want at a time: $out"
echo "ok: a missing target fails; seeds reach the corpus; a bad job count means one at a time; the default is $want"

[ $fails -eq 0 ] && echo "all passed" || echo "$fails failed"
[ $fails -eq 0 ]
