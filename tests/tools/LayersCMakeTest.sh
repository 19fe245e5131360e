#!/usr/bin/env bash
# cmake/Layers.cmake on a planted project: a copy of cmake/, tools/layers.txt and the include check,
# and a few small libraries (engine, engine/sub, core, menus, a test library). A link to a target of
# a folder on the same line or a higher one stops the configure, naming both targets and layers;
# an upward include makes `cmake --build` fail with the include check's message; the build step
# runs again only when a source changes; FLOPPET_CHECK_LAYERS=OFF turns both off.
# Usage: LayersCMakeTest.sh [cmake] [generator] [C compiler] [C++ compiler]
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cmake_bin=${1:-cmake}
generator=${2:-}
cc=${3:-}
cxx=${4:-}
if [ -z "$generator" ]; then command -v ninja >/dev/null && generator=Ninja || generator="Unix Makefiles"; fi
export CCACHE_DISABLE=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0

ranks=$(sed -e 's/#.*//' "$root/tools/layers.txt" | awk 'NF' | wc -l)
rank_of() { sed -e 's/#.*//' "$root/tools/layers.txt" | awk -v f="$1" 'NF { r++; for (i = 1; i <= NF; i++) if ($i == f) print r }'; }
r_engine=$(rank_of engine) r_core=$(rank_of core) r_menus=$(rank_of menus)
for v in r_engine r_core r_menus; do
  [ -n "${!v}" ] || { echo "FAIL: tools/layers.txt has no ${v#r_}"; exit 1; }
done
r_side=$((ranks + 1))

# The clean project: every link goes down or stays in its folder.
clean=$work/template
mkdir -p "$clean/cmake" "$clean/tools"
cp "$root/cmake/Floppet.cmake" "$root/cmake/Layers.cmake" "$clean/cmake/"
cp "$root/tools/layers.txt" "$root/tools/check-includes.sh" "$root/tools/check_includes.py" "$clean/tools/"
cat >"$clean/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(LayersProbe LANGUAGES C CXX)
set(CMAKE_CXX_STANDARD 20)
include(cmake/Floppet.cmake)
include(cmake/Layers.cmake)
foreach(dir engine core menus sideleft sideright tests)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endforeach()
floppet_check_layers()
EOF
# part <folder> <target> <CMake line>: a header, a source and the folder's CMakeLists.txt.
part() {
  local d=$clean/$1 stem=${1//\//_}_part
  mkdir -p "$d"
  printf '%s\nint %s();\n' '#pragma once' "$stem" >"$d/$stem.h"
  printf '%s "%s"\nint %s() { return 0; }\n' '#include' "$1/$stem.h" "$stem" >"$d/$stem.cpp"
  printf '%s\n' "$2" >>"$d/CMakeLists.txt"
}
part engine "floppet_add_library(engine_base)"
printf 'add_subdirectory(sub)\n' >>"$clean/engine/CMakeLists.txt"
part engine/sub "floppet_add_library(engine_sub DEPS engine_base)"
part core "floppet_add_library(floppet_core DEPS engine_sub engine_base)"
part menus "floppet_add_library(floppet_menus DEPS floppet_core engine_base)"
# Outside the table: not checked, whatever it links.
part tests "floppet_add_library(floppet_testsupport DEPS floppet_menus)"

# run <name> <option> <extras> <plant> <table line> <expect> <texts>
#   extras: "folder=CMake line~folder=CMake line..." appended to those folders' CMakeLists.txt
#           (a folder that is not there yet is made, with a header and a source)
#   plant:  "file>include" appended to the file
#   expect: configure-fails, build-fails or builds; texts: "text~text..." the output must hold
run() {
  local name=$1 option=$2 extras=$3 plant=$4 table=$5 want=$6 texts=$7
  local tree=$work/$name/tree build=$work/$name/build out rc e folder t
  mkdir -p "$work/$name"
  cp -r "$clean" "$tree"
  if [ -n "$extras" ]; then
    IFS='~' read -r -a list <<<"$extras"
    for e in "${list[@]}"; do
      folder=${e%%=*}
      if [ ! -d "$tree/$folder" ]; then
        mkdir -p "$tree/$folder"
        printf '%s\n' '#pragma once' >"$tree/$folder/${folder}_part.h"
        printf '%s "%s"\n' '#include' "$folder/${folder}_part.h" >"$tree/$folder/${folder}_part.cpp"
      fi
      printf '%s\n' "${e#*=}" >>"$tree/$folder/CMakeLists.txt"
    done
  fi
  [ -n "$plant" ] && printf '%s "%s"\n' '#include' "${plant#*>}" >>"$tree/${plant%%>*}"
  [ -n "$table" ] && printf '%s\n' "$table" >>"$tree/tools/layers.txt"
  local args=(-S "$tree" -B "$build" -G "$generator" -DFLOPPET_CHECK_LAYERS="$option")
  [ -n "$cc" ] && args+=(-DCMAKE_C_COMPILER="$cc")
  [ -n "$cxx" ] && args+=(-DCMAKE_CXX_COMPILER="$cxx")
  out=$("$cmake_bin" "${args[@]}" 2>&1); rc=$?
  if [[ $want == configure-fails ]]; then
    [ $rc -ne 0 ] || { echo "FAIL: $name: the configure passed"; fails=$((fails + 1)); return; }
  else
    [ $rc -eq 0 ] || { echo "FAIL: $name: the configure failed: $out"; fails=$((fails + 1)); return; }
    local built
    built=$("$cmake_bin" --build "$build" 2>&1); rc=$?
    out+=$'\n'$built
    if [[ $want == build-fails && $rc -eq 0 ]]; then
      echo "FAIL: $name: the build passed: $out"; fails=$((fails + 1)); return
    elif [[ $want == builds && $rc -ne 0 ]]; then
      echo "FAIL: $name: the build failed: $out"; fails=$((fails + 1)); return
    fi
  fi
  if [ -n "$texts" ]; then
    IFS='~' read -r -a list <<<"$texts"
    for t in "${list[@]}"; do
      if [[ $out != *"$t"* ]]; then
        echo "FAIL: $name: the output does not hold '$t': $out"; fails=$((fails + 1)); return
      fi
    done
  fi
  echo "ok: $name ($want)"
}

up_core="floppet_core (core, rank $r_core) links floppet_menus (menus, rank $r_menus)"
cases=(
  "clean|ON||||builds|Layers: the links of 4 libraries follow tools/layers.txt~Checking includes against tools/layers.txt"
  "upward-public|ON|core=target_link_libraries(floppet_core PUBLIC floppet_menus)|||configure-fails|$up_core"
  "upward-private|ON|engine=target_link_libraries(engine_base PRIVATE floppet_core)|||configure-fails|engine_base (engine, rank $r_engine) links floppet_core (core, rank $r_core)"
  "upward-interface|ON|core=target_link_libraries(floppet_core INTERFACE floppet_menus)|||configure-fails|$up_core"
  "upward-deps-of-a-subfolder|ON|engine/sub=target_link_libraries(engine_sub PUBLIC floppet_menus)|||configure-fails|engine_sub (engine, rank $r_engine) links floppet_menus (menus, rank $r_menus)"
  "sideways|ON|sideleft=floppet_add_library(floppet_sideleft DEPS floppet_sideright)~sideright=floppet_add_library(floppet_sideright)||sideleft sideright|configure-fails|floppet_sideleft (sideleft, rank $r_side) links floppet_sideright (sideright, rank $r_side)"
  "outside-the-table|ON|core=target_link_libraries(floppet_core PRIVATE floppet_testsupport)|||configure-fails|floppet_core (core, rank $r_core) links floppet_testsupport (tests, outside the layer table)"
  "upward-link-unchecked|OFF|core=target_link_libraries(floppet_core PUBLIC floppet_menus)|||builds|Layers: not checked"
  "upward-include|ON||core/core_part.cpp>menus/menus_part.h||build-fails|core/core_part.cpp:3: includes menus/menus_part.h: core (rank $r_core) may not include menus (rank $r_menus)"
  "upward-include-unchecked|OFF||core/core_part.cpp>menus/menus_part.h||builds|"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name option extras plant table want texts <<<"$c"
  run "$name" "$option" "$extras" "$plant" "$table" "$want" "$texts"
done

# The build step runs again only when a source changes, and a fixed include builds again.
b=$work/clean/build
if [ -d "$b" ]; then
  out=$("$cmake_bin" --build "$b" 2>&1)
  if [[ $out == *"Checking includes"* ]]; then
    echo "FAIL: the include check ran again with nothing changed: $out"; fails=$((fails + 1))
  else
    echo "ok: nothing changed, the include check does not run again"
  fi
  printf '%s "%s"\n' '#include' "menus/menus_part.h" >>"$work/clean/tree/core/core_part.cpp"
  if out=$("$cmake_bin" --build "$b" 2>&1); then
    echo "FAIL: an upward include planted after the first build was not refused: $out"; fails=$((fails + 1))
  elif [[ $out != *"core/core_part.cpp:3: includes menus/menus_part.h"* ]]; then
    echo "FAIL: the refused build does not name the include: $out"; fails=$((fails + 1))
  else
    echo "ok: an upward include planted after the first build is refused"
  fi
  sed -i '$d' "$work/clean/tree/core/core_part.cpp"
  if ! out=$("$cmake_bin" --build "$b" 2>&1) || [[ $out != *"Checking includes"* ]]; then
    echo "FAIL: with the include taken out the check did not run again and pass: $out"; fails=$((fails + 1))
  else
    echo "ok: with the include taken out the build passes again"
  fi
  mkdir -p "$work/clean/tree/menus/extra"
  printf '%s "%s"\n' '#include' "menus/menus_part.h" >"$work/clean/tree/menus/extra/New.h"
  if ! out=$("$cmake_bin" --build "$b" 2>&1) || [[ $out != *"Checking includes"* ]]; then
    echo "FAIL: a new header did not make the check run again: $out"; fails=$((fails + 1))
  else
    echo "ok: a new header makes the check run again"
  fi
fi

[ $fails -eq 0 ] && echo "all passed" || echo "$fails failed"
[ $fails -eq 0 ]
