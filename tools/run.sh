#!/usr/bin/env bash
# Builds the game and starts it. Without a display it says so and runs headless.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${FLOPPET_BUILD_DIR:-$root/build}
export FLOPPET_BUILD_DIR=$build
FLOPPET_TARGETS="floppet floppet-lobby" bash "$root/tools/build.sh"
args=("$@")
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display found; starting the game headless"
  args=(--headless "${args[@]}")
fi
cd "$root"
exec "$build/apps/floppet/floppet" "${args[@]}"
