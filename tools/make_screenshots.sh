#!/usr/bin/env bash
# Takes the game's screenshots (README, the software-centre entry) in a virtual window, from the scripts in
# docs/screenshots/. Needs a release build and xvfb-run. Run from anywhere: tools/make_screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
shamble=build/release/shamble
[ -x "$shamble" ] || { echo "make_screenshots: build the release preset first (scripts/setup)" >&2; exit 1; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

# name       scene    frames  script (in docs/screenshots, or - for none)
shots=(
  "menu          MainMenu 800     -"
  "menu-chapters MainMenu 900     menu-chapters.json"
  "menu-missions MainMenu 900     menu-missions.json"
  "menu-settings MainMenu 496     menu-settings.json"
  "level1        Level1   200     level1.json"
  "level1-firing Level1   320     level1-firing.json"
  "level1-explosion Level1 460   level1-explosion.json"
  "characters    Level1   36      characters.json"
  "kinds         Level1   36      kinds.json"
  "level2        Level2   200     level2.json"
  "level3        Level3   200     level3.json"
  "level4        Level4   200     level4.json"
  "level5        Level5   200     level5.json"
  "level3-takeoff Level3  181     level3-takeoff.json"
  "report-cleared Level2  392     report-cleared.json"
)
for row in "${shots[@]}"; do
  read -r name scene frames script <<<"$row"
  args=(play "$scene" --frames "$frames" --mute --shadows map --data-dir "$data" --screenshot "docs/screenshots/$name.png")
  [ "$script" = - ] || args+=(--script "docs/screenshots/$script")
  xvfb-run -a -s "-screen 0 1280x720x24" "$shamble" "${args[@]}" >/dev/null
  echo "screenshot: docs/screenshots/$name.png"
done
