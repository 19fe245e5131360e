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
(cd "$tmp/assets/localization" && python3 make_table.py)
if ! diff -r "$root/assets" "$tmp/assets"; then
  echo "check-assets: generated assets are out of date; run their builders (see the diff above)" >&2
  exit 1
fi
echo "check-assets: generated assets match their builders"
