#!/usr/bin/env bash
# Fails when a generated asset differs from what its checked-in builder writes: the builders run
# on a copy of assets/ and the copy must match the tree byte for byte.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r "$root/assets" "$tmp/assets"
python3 "$tmp/assets/make_startup_assets.py"
python3 "$tmp/assets/make_test_levels.py"
python3 "$tmp/assets/make_push_level.py"
python3 "$tmp/assets/templates/make_floppet.py"
python3 "$tmp/assets/make_player_assets.py"
python3 "$tmp/assets/make_level_thumbnails.py"
python3 "$tmp/assets/templates/make_walk_course.py"
python3 "$tmp/assets/Audio/make_sounds.py"
(cd "$tmp/assets/localization" && python3 make_table.py)
# The session fuzz seeds are written by their builder too.
mkdir -p "$tmp/tests/fuzz"
cp -r "$root/tests/fuzz/session_server" "$root/tests/fuzz/session_client" "$tmp/tests/fuzz/"
python3 "$tmp/tests/fuzz/session_server/make_seeds.py"
for d in session_server session_client; do
  if ! diff -r "$root/tests/fuzz/$d" "$tmp/tests/fuzz/$d"; then
    echo "check-assets: tests/fuzz/$d/seeds are out of date; run tests/fuzz/session_server/make_seeds.py" >&2
    exit 1
  fi
done
if ! diff -r "$root/assets" "$tmp/assets"; then
  echo "check-assets: generated assets are out of date; run their builders (see the diff above)" >&2
  exit 1
fi
echo "check-assets: generated assets match their builders"
