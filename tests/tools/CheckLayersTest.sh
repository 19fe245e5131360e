#!/usr/bin/env bash
# tools/check-includes.sh on a planted tree: a copy of tools/layers.txt and one small header and
# source per folder of the table. For every ordered pair of layers (lower, upper) an upward include
# (a file of the lower folder including one of the upper) is refused, naming the file, the line and
# both layers, and the downward one is accepted; an include between two folders of one line, a
# circle between two folders and one between two units of one folder are refused; the clean tree
# passes.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
check="$root/tools/check-includes.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
checks=0

# The table as the check reads it: comments dropped, one rank per line that names a folder.
declare -A rank=()
folders=()
lines=()
r=0
while IFS= read -r line; do
  line=${line%%#*}
  read -r -a names <<<"$line"
  [ ${#names[@]} -gt 0 ] || continue
  r=$((r + 1))
  lines+=("${names[*]}")
  for f in "${names[@]}"; do folders+=("$f"); rank[$f]=$r; done
done <"$root/tools/layers.txt"
if [ ${#folders[@]} -lt 2 ]; then echo "FAIL: tools/layers.txt names fewer than two folders"; exit 1; fi

# part <tree> <folder> [stem]: a header and a source of that folder; the source includes its header.
part() {
  local tree=$1 f=$2 stem=${3:-${2//\//_}_part}
  mkdir -p "$tree/$f"
  printf '%s\nint %s();\n' '#pragma once' "$stem" >"$tree/$f/$stem.h"
  printf '%s "%s"\nint %s() { return 0; }\n' '#include' "$f/$stem.h" "$stem" >"$tree/$f/$stem.cpp"
}
clean=$work/clean
mkdir -p "$clean/tools"
cp "$root/tools/layers.txt" "$clean/tools/layers.txt"
for f in "${folders[@]}"; do part "$clean" "$f"; done
# Folders outside the table hold sources too and are left alone.
for f in tests bench; do part "$clean" "$f"; done

# Every case is a copy of the clean tree with a few includes planted, prepared first and checked
# afterwards, several at a time (one run of the check costs about as much as starting Python).
#   new_case <what>                  a fresh copy in $case, the case's tree
#   plant <file> <include>           appends the include line to the file (made if missing; the file
#                                    it names is made too) and sets $at to "file:line"
#   expect <pass|fail> [text...]     what the check must do with the case, and the text it must print
cases_dir=$work/cases
mkdir -p "$cases_dir"
n=0
new_case() {
  n=$((n + 1))
  mkdir -p "$cases_dir/$n"
  printf '%s\n' "$1" >"$cases_dir/$n/what"
  case=$cases_dir/$n/tree
  cp -r "$clean" "$case"
}
touch_source() {
  [ -f "$1" ] && return
  mkdir -p "$(dirname "$1")"
  printf '%s\n' '#pragma once' >"$1"
}
plant() {
  local file=$case/$1 inc=$2 named
  touch_source "$file"
  if [[ $inc == \<*\> ]]; then
    printf '%s %s\n' '#include' "$inc" >>"$file"
    named=$case/${inc:1:${#inc}-2}
  else
    printf '%s "%s"\n' '#include' "$inc" >>"$file"
    if [[ $inc == */* && $inc != ../* ]]; then named=$case/$inc; else named=$(dirname "$file")/$inc; fi
  fi
  touch_source "$named"
  at="$1:$(wc -l <"$file" | tr -d ' ')"
}
expect() {
  printf '%s\n' "$@" >"$cases_dir/$n/expect"
}
# check_all: runs the check on every case, then compares what it did with what was expected.
check_all() {
  local jobs=${FLOPPET_TEST_JOBS:-$(nproc)} d want out rc text ok
  (( jobs > 8 )) && jobs=8
  find "$cases_dir" -mindepth 1 -maxdepth 1 -type d -print0 |
    xargs -0 -P "$jobs" -I{} sh -c 'bash "$1" "$2/tree" >"$2/out" 2>&1; echo $? >"$2/rc"' sh "$check" {}
  for d in $(find "$cases_dir" -mindepth 1 -maxdepth 1 -type d | sort -t/ -k1 -V); do
    what=$(cat "$d/what") rc=$(cat "$d/rc") out=$(cat "$d/out")
    mapfile -t texts <"$d/expect"
    want=${texts[0]}
    ok=1
    if [[ $want == pass && $rc -ne 0 ]]; then
      echo "FAIL: $what: expected to pass, got: $out"; ok=
    elif [[ $want == fail && $rc -ne 1 ]]; then
      echo "FAIL: $what: expected to fail (exit 1), got exit $rc: $out"; ok=
    else
      for text in "${texts[@]:1}"; do
        if [[ $out != *"$text"* ]]; then
          echo "FAIL: $what: the output does not hold '$text': $out"; ok=; break
        fi
      done
    fi
    checks=$((checks + 1))
    if [[ $ok ]]; then
      [ -f "$d/quiet" ] || echo "ok: $what ($want)"
    else
      fails=$((fails + 1))
    fi
  done
}

new_case "the clean tree"; expect pass "every include follows tools/layers.txt"

# Every ordered pair of layers: upward refused (file, line, both layers), downward accepted.
for lower in "${folders[@]}"; do
  for upper in "${folders[@]}"; do
    (( rank[$lower] < rank[$upper] )) || continue
    new_case "$upper <- $lower (upward)"; touch "$cases_dir/$n/quiet"
    plant "$lower/${lower}_part.cpp" "$upper/${upper}_part.h"
    expect fail \
      "$at: includes $upper/${upper}_part.h: $lower (rank ${rank[$lower]}) may not include $upper (rank ${rank[$upper]})"
    new_case "$lower <- $upper (downward)"; touch "$cases_dir/$n/quiet"
    plant "$upper/${upper}_part.cpp" "$lower/${lower}_part.h"
    expect pass
  done
done
pairs=$((n - 1))

# Sideways: every pair of folders that share a line of the table, and one planted line of two.
sideways=()
for l in "${lines[@]}"; do
  read -r -a names <<<"$l"
  for a in "${names[@]}"; do for b in "${names[@]}"; do [[ $a != "$b" ]] && sideways+=("$a $b"); done; done
done
sideways+=("sideleft sideright")
for pair in "${sideways[@]}"; do
  read -r a b <<<"$pair"
  new_case "$b <- $a (sideways, one line)"
  if [ -z "${rank[$a]:-}" ]; then
    echo "$a $b  # planted by the test" >>"$case/tools/layers.txt"
    part "$case" "$a"; part "$case" "$b"
    r_side=$((r + 1))
  else
    r_side=${rank[$a]}
  fi
  plant "$a/${a}_part.cpp" "$b/${b}_part.h"
  expect fail \
    "$at: includes $b/${b}_part.h: $a (rank $r_side) may not include $b (rank $r_side)"
done

low=${folders[0]} high=${folders[${#folders[@]} - 1]}
# Other cases: "want|what|plants (file>include, ...)|texts the output must hold (...)". The texts may
# name @1, @2 for the place of the first and second plant.
cases=(
  "fail|a circle between two subfolders of one folder|$low/alpha/A.h>$low/beta/B.h,$low/beta/B.h>$low/alpha/A.h|circle between folders $low/alpha, $low/beta: $low/alpha -> $low/beta -> $low/alpha,@1 includes $low/beta/B.h,@2 includes $low/alpha/A.h"
  "fail|a circle between a folder and its subfolder|$low/${low}_part.cpp>$low/sub/S.h,$low/sub/S.h>$low/${low}_part.h|circle between folders $low, $low/sub,@1 includes $low/sub/S.h,@2 includes $low/${low}_part.h"
  "fail|a circle between two top-level folders|$low/${low}_part.cpp>$high/${high}_part.h,$high/${high}_part.cpp>$low/${low}_part.h|circle between folders ,@2 includes $low/${low}_part.h,@1: includes $high/${high}_part.h: $low (rank ${rank[$low]}) may not include $high"
  "pass|a chain of subfolders without a circle|$low/alpha/A.h>$low/beta/B.h,$low/beta/B.cpp>$low/gamma/C.h,$low/gamma/C.cpp>$low/${low}_part.h|"
  "pass|two units of one folder, each source including the other's header (two classes working together)|$high/X.cpp>$high/Y.h,$high/Y.cpp>$high/X.h|"
  "pass|a header using another, whose source uses it back|$high/X.h>$high/Y.h,$high/Y.cpp>$high/X.h|"
  "fail|two units of one folder, headers including each other (written beside)|$high/X.h>Y.h,$high/Y.h>X.h|circle between units $high/X and $high/Y"
  "fail|two units of one subfolder, headers including each other|$low/sub/X.h>$low/sub/Y.h,$low/sub/Y.h>$low/sub/X.h|circle between units $low/sub/X and $low/sub/Y,@1 includes $low/sub/Y.h,@2 includes $low/sub/X.h"
  "pass|one unit including another of its folder, not back|$high/X.cpp>$high/Y.h,$high/Y.cpp>$high/Z.h|"
  "pass|units of the same stem in two folders|$low/alpha/X.cpp>$low/beta/X.h|"
  "fail|an upward include written beside the file|$low/${low}_part.cpp>../$high/${high}_part.h|@1: includes $high/${high}_part.h: $low (rank ${rank[$low]}) may not include $high"
  "fail|an upward include in angle brackets|$low/${low}_part.cpp><$high/${high}_part.h>|@1: includes $high/${high}_part.h: $low (rank ${rank[$low]})"
  "fail|a code folder including tests/|$high/${high}_part.cpp>tests/tests_part.h|@1: includes tests/tests_part.h: $high (rank ${rank[$high]}) may not include tests (outside the layer table)"
  "pass|tests/ including any folder|tests/tests_part.cpp>$high/${high}_part.h,tests/tests_part.cpp>$low/${low}_part.h|"
  "fail|a folder of sources missing from the table|newfolder/N.cpp>$low/${low}_part.h|newfolder/ holds sources"
)
for c in "${cases[@]}"; do
  IFS='|' read -r want what plants texts <<<"$c"
  new_case "$what"
  places=()
  IFS=',' read -r -a list <<<"$plants"
  for p in "${list[@]}"; do
    plant "${p%%>*}" "${p#*>}"
    places+=("$at")
  done
  expected=()
  if [ -n "$texts" ]; then
    IFS=',' read -r -a expected <<<"$texts"
    for i in "${!expected[@]}"; do
      expected[$i]=${expected[$i]//@1/${places[0]}}
      [ ${#places[@]} -gt 1 ] && expected[$i]=${expected[$i]//@2/${places[1]}}
    done
  fi
  expect "$want" "${expected[@]}"
done

# A build folder inside the tree (it holds a CMakeCache.txt) is no folder of sources.
new_case "a build folder elsewhere in the tree"
plant "cmake-build-debug/CMakeFiles/CompilerId.cpp" "$high/${high}_part.h"
touch "$case/cmake-build-debug/CMakeCache.txt"
expect pass

# A table the check cannot use is a failure, not a pass.
new_case "a folder on two lines of the table"; printf 'engine\ncore engine\n' >"$case/tools/layers.txt"
expect fail "'engine' is on two lines"
new_case "no table"; rm "$case/tools/layers.txt"
expect fail "cannot read the layer table"

check_all
[ $fails -eq 0 ] && echo "ok: every ordered pair of the ${#folders[@]} folders of tools/layers.txt, both ways ($pairs cases)"
echo "$checks checks, $fails failed"
[ $fails -eq 0 ]
