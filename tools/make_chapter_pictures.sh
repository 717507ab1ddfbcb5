#!/usr/bin/env bash
# Makes the chapter list's pictures, content/pictures/Chapter1.png to Chapter5.png, from the streets
# themselves: each street's opening stretch with a few of its enemies, drawn by the game in a virtual
# window from the scripts in tools/chapter_pictures/, then shrunk to the menu's 480x270 and a palette of
# 64 colours (tools/shrink_picture.py) to stay small. Run it again when a street's look changes. Needs a
# release build and xvfb-run. Run from anywhere: tools/make_chapter_pictures.sh
set -euo pipefail
cd "$(dirname "$0")/.."
shamble=build/release/shamble
[ -x "$shamble" ] || { echo "make_chapter_pictures: build the release preset first (scripts/setup)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for level in 1 2 3 4 5; do
  xvfb-run -a -s "-screen 0 1280x720x24" "$shamble" play --frames 80 --mute --size 1280x720 \
    --data-dir "$work/data$level" --script "tools/chapter_pictures/level$level.json" \
    --screenshot "$work/level$level.png" >/dev/null
  python3 tools/shrink_picture.py "$work/level$level.png" "content/pictures/Chapter$level.png" --size 480x270 --colours 64
  echo "chapter picture: content/pictures/Chapter$level.png"
done
