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
python3 "$tmp/assets/make_carry_level.py"
python3 "$tmp/assets/make_water_levels.py"
python3 "$tmp/assets/make_rail_levels.py"
python3 "$tmp/assets/make_break_level.py"
python3 "$tmp/assets/make_siege_level.py"
python3 "$tmp/assets/make_collision_audio.py"
python3 "$tmp/assets/make_climb_level.py"
python3 "$tmp/assets/make_power_level.py"
python3 "$tmp/assets/make_lobby.py"
python3 "$tmp/assets/make_lobby_scenes.py"
python3 "$tmp/assets/make_customization_scene.py"
python3 "$tmp/assets/templates/make_floppet.py"
python3 "$tmp/assets/make_player_assets.py"
python3 "$tmp/assets/make_lobby_pictures.py"
python3 "$tmp/assets/make_touch_hud.py"
python3 "$tmp/assets/make_developer_tools.py"
python3 "$tmp/assets/templates/make_walk_course.py"
python3 "$tmp/assets/make_tutorial_videos.py"
python3 "$tmp/assets/make_credits.py"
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
# So are the peer harness's scripts and expected dumps.
mkdir -p "$tmp/tests/net"
cp -r "$root/tests/net/peers" "$tmp/tests/net/"
python3 "$tmp/tests/net/peers/make_peer_files.py"
if ! diff -r "$root/tests/net/peers" "$tmp/tests/net/peers"; then
  echo "check-assets: tests/net/peers is out of date; run tests/net/peers/make_peer_files.py" >&2
  exit 1
fi
# The level pictures are drawn by the game (assets/render_level_pictures.py) and checked in as
# drawn; what can be checked without drawing them again is that each listed level has one.
python3 "$root/assets/render_level_pictures.py" --check
if ! diff -r "$root/assets" "$tmp/assets"; then
  echo "check-assets: generated assets are out of date; run their builders (see the diff above)" >&2
  exit 1
fi
echo "check-assets: generated assets match their builders"
