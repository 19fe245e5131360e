#!/usr/bin/env bash
# Builds everything and runs every test: the headless tests, then the on-screen ones (label "gl")
# under a virtual X server. Takes the same environment as tools/build.sh.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${FLOPPET_BUILD_DIR:-$root/build}
export FLOPPET_BUILD_DIR=$build
# As in tools/build.sh, for the tests that compile (the layering probes, the planted projects).
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
bash "$root/tools/build.sh"
# The games the tests start keep their settings, saves and statistics in a fresh folder of the
# build, never in the data folder of whoever runs the tests.
export XDG_DATA_HOME="$build/test-data"
rm -rf "$XDG_DATA_HOME"
mkdir -p "$XDG_DATA_HOME"
ctest --test-dir "$build" -j"$(nproc)" --output-on-failure -LE gl --timeout 300
if ctest --test-dir "$build" -N -L gl | grep -q 'Total Tests: [1-9]'; then
  # The windowed game runs draw every frame in software under the virtual X server: minutes on a
  # busy machine, more under the sanitizers. One at a time: two windowed game runs on one server
  # starve each other (FLOPPET_GL_JOBS runs more at once).
  xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir "$build" -j"${FLOPPET_GL_JOBS:-1}" --output-on-failure -L gl --timeout 1200
fi
