#!/usr/bin/env bash
# Configures and builds the project. Environment:
#   FLOPPET_BUILD_DIR  build folder (default: build)
#   FLOPPET_SANITIZE   sanitizers, e.g. address,undefined
#   FLOPPET_WERROR     ON to make warnings errors
#   FLOPPET_TARGETS    targets to build (default: all)
#   FLOPPET_JOBS       parallel compile jobs (default: every core)
#   FLOPPET_CHECK_LAYERS  ON/OFF: the layer checks of cmake/Layers.cmake (default: ON in a new
#                      build folder, else what the folder was configured with)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/tools/setup.sh"
# A clone in another folder reuses what any checkout compiled: ccache rewrites paths under the
# checkout to relative ones and leaves the working folder out of the hash.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
build=${FLOPPET_BUILD_DIR:-$root/build}
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" "${gen[@]}" -DFLOPPET_CHECK_LAYERS="${FLOPPET_CHECK_LAYERS:-ON}" ${FLOPPET_CMAKE_ARGS:-}
fi
cmake "$build" -DFLOPPET_SANITIZE="${FLOPPET_SANITIZE:-}" -DFLOPPET_WERROR="${FLOPPET_WERROR:-OFF}" \
  ${FLOPPET_CHECK_LAYERS:+-DFLOPPET_CHECK_LAYERS="$FLOPPET_CHECK_LAYERS"} >/dev/null
targets=()
for t in ${FLOPPET_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" -j"${FLOPPET_JOBS:-$(nproc)}" "${targets[@]}"
