#!/usr/bin/env bash
# Takes the software centre's screenshots with the game itself: the start
# menu and the camp in the overworld (a preview of scene 1), in English, at
# 1280x720. Runs under
# Xvfb when xvfb-run is there (a real X window), else on SDL's off-screen
# driver. The game runs on folders of its own (a scratch HOME, config and
# data folder), so nothing of the user's is read or written.
#
#   take_screenshots.sh OUTPOST OUT_DIR
set -euo pipefail
outpost=$1
out=$2
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/config" "$scratch/data"
# A settings file with a language: no first-start language choice over the menu.
printf '{"language": "en"}\n' >"$scratch/config/settings.json"

run=(env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CACHE_HOME -u OUTPOST_DATA_DIR
  -u OUTPOST_CONTENT_DIR -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME="$scratch/home" SDL_AUDIODRIVER=dummy)
if command -v xvfb-run >/dev/null 2>&1; then
  run+=(xvfb-run -a -s "-screen 0 1280x720x24")
else
  run+=(-u DISPLAY)
fi
shot() {
  local name=$1
  shift
  "${run[@]}" "$outpost" --windowed --size 1280x720 --seed 1 --lang en --config-dir "$scratch/config" \
    --data-dir "$scratch/data" --screenshot "$out/$name.png.part" "$@" >"$scratch/$name.log" 2>&1 ||
    { cat "$scratch/$name.log" >&2; echo "take_screenshots: $name failed" >&2; exit 1; }
  mv "$out/$name.png.part" "$out/$name.png"
}
shot menu --frames 60
shot overworld --scene 1 --frames 90
