#!/usr/bin/env bash
# tools/check-includes.sh passes on the repository's sources and fails, naming the file, when a
# library header is planted outside engine/ in a copy of them; its allowed places stay allowed.
# The library rule only (--no-layers): the layer table and the circles have their own test,
# CheckLayersTest.sh, on a planted tree.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
check="$root/tools/check-includes.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0

# A copy of the sources only (no build folders, no assets).
(cd "$root" && find . \( -type d \( -name .git -o -path "./build*" \) -prune \) -o \
   \( -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.c' \) -print0 \) |
   tar -c --null -T - -f - | (mkdir -p "$work/tree" && tar -x -C "$work/tree" -f -))

expect() {  # expect <pass|fail> <what> [file the message must name]
  local want=$1 what=$2 names=${3:-}
  local out rc
  out=$(bash "$check" --no-layers "$work/case" 2>&1); rc=$?
  if [[ $want == pass && $rc -ne 0 ]]; then
    echo "FAIL: $what: expected to pass, got: $out"; fails=$((fails + 1))
  elif [[ $want == fail && $rc -eq 0 ]]; then
    echo "FAIL: $what: expected to fail"; fails=$((fails + 1))
  elif [[ -n $names && $out != *"$names"* ]]; then
    echo "FAIL: $what: message does not name $names: $out"; fails=$((fails + 1))
  else
    echo "ok: $what"
  fi
}

# One copy of the tree; each case plants into one file and puts it back afterwards.
fresh() {
  if [ -n "${planted_file:-}" ]; then
    mv "$work/original" "$work/case/$planted_file"
    planted_file=
  fi
  [ -d "$work/case" ] || mv "$work/tree" "$work/case"
}
plant() {  # plant <existing file of the tree> <include line>: put after the file's first line
  if [ ! -s "$work/case/$1" ]; then
    echo "FAIL: $1 is gone; pick another file to plant in"; fails=$((fails + 1)); return 1
  fi
  cp "$work/case/$1" "$work/original"
  planted_file=$1
  awk -v planted="$2" '{ print } NR == 1 { print planted }' "$work/original" > "$work/case/$1"
}

fresh; expect pass "the repository as it stands"

cases=(
  "fail|core/CollisionExtensions.cpp|@include <SDL.h>|SDL in game code"
  "fail|levelkit/Node.cpp|@include <btBulletDynamicsCommon.h>|Bullet in game code"
  "fail|tests/engine/scene/LifecycleTest.cpp|@include <nlohmann/json.hpp>|JSON library in a test"
  "fail|apps/floppet/main.cpp|@include <enet/enet.h>|ENet (found without an include path)"
  "fail|core/CollisionExtensions.cpp|@  include   <SDL2/SDL.h>|odd spacing"
  "fail|core/CollisionExtensions.cpp|@include \"SDL.h\"|a library header in quotes"
  "fail|core/CollisionExtensions.cpp|@include <gtest/gtest.h>|GoogleTest outside the tests"
  "fail|tests/support/TempFolder.h|@include <SDL.h>|SDL in a test helper other than the injector"
  "fail|bench/voronoi/VoronoiBench.cpp|@include <btBulletDynamicsCommon.h>|Bullet in another benchmark"
  "fail|bench/physics/PhysicsBench.cpp|@include <SDL.h>|SDL in the physics benchmark"
  "pass|engine/render/Window.cpp|@include <SDL.h>|a library in engine/"
  "pass|tests/support/SdlEvents.cpp|@include <SDL.h>|SDL in the event injector"
  "pass|bench/physics/PhysicsBench.cpp|@include <BulletCollision/CollisionShapes/btBoxShape.h>|Bullet in the physics benchmark"
  "pass|core/CollisionExtensions.cpp|@include <sys/socket.h>|a POSIX header"
  "pass|core/CollisionExtensions.cpp|@include <unordered_map>|a standard header"
  "pass|tests/core/HelpersTest.cpp|@include <gmock/gmock.h>|GoogleMock in a test"
)
for c in "${cases[@]}"; do
  IFS='|' read -r want file line what <<<"$c"
  line="#${line#@}"  # the cases spell the directive with '@' so this file holds no include line itself
  fresh
  plant "$file" "$line" || continue
  if [[ $want == fail ]]; then expect fail "$what" "$file"; else expect pass "$what"; fi
done

if [ $fails -ne 0 ]; then
  echo "$fails case(s) failed"
  exit 1
fi
