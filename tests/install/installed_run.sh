#!/usr/bin/env bash
# Installs the build into a scratch prefix and runs the game from there as a
# player would: outside the source tree, with no content or data folder in
# the environment and a scratch home. Checks that the programs find the
# installed content (and only it), and that the desktop files are valid and
# agree with each other and with what was installed.
#
#   installed_run.sh CMAKE BUILD_DIR SOURCE_DIR [PROGRAM_DIR]
set -euo pipefail
cmake=$1
build=$2
source=$3
bin=${4:-games}

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=$root/prefix
failed=0
fail() {
  echo "installed_run: $*" >&2
  failed=1
}

"$cmake" --install "$build" --prefix "$prefix" >"$root/install.log" || {
  cat "$root/install.log" >&2
  echo "installed_run: cmake --install failed" >&2
  exit 1
}

app=org.outpost.Outpost
share=$prefix/share
for f in "$bin/outpost" "$bin/outpost-sim" "$bin/outpost-save" \
  share/outpost/scenes/scenes.json share/outpost/scenes/menu.json share/outpost/templates/Player.json \
  share/outpost/resources/ResusrsSprite/folder.json share/outpost/pictures/boy.png share/outpost/sounds/music.wav \
  share/outpost/locale/en.mo share/outpost/locale/ru.mo \
  "share/applications/$app.desktop" "share/metainfo/$app.metainfo.xml" \
  "share/icons/hicolor/scalable/apps/$app.svg"; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
# The manual pages and the package's documentation.
for f in share/man/man6/outpost.6.gz share/man/man6/outpost-sim.6.gz share/man/man6/outpost-save.6.gz \
  share/doc/outpost/copyright share/doc/outpost/changelog.gz; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
# The generators, notes and catalogue sources (*.po) of content/ stay in the
# source tree; the compiled catalogues are the build's.
extra=$(find "$share/outpost" -type f ! -name '*.json' ! -name '*.png' ! -name '*.wav' ! -path '*/locale/*.mo')
[ -z "$extra" ] || fail "installed beside the content: $extra"
# Each theme size holds a PNG of that size (its IHDR width and height).
for n in 16 22 24 32 48 64 128 256 512; do
  png="$share/icons/hicolor/${n}x${n}/apps/$app.png"
  if [ ! -f "$png" ]; then
    fail "no ${n}x${n} icon"
    continue
  fi
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${n}x${n}" ] || fail "the ${n}x${n} icon is $dims"
done

desktop="$share/applications/$app.desktop"
metainfo="$share/metainfo/$app.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
appstreamcli validate --no-net "$metainfo" >"$root/appstream.log" 2>&1 ||
  { cat "$root/appstream.log" >&2; fail "appstreamcli rejects $metainfo"; }
# The menu entry starts an installed program and shows an installed icon; the
# software centre's description points at this entry.
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[ -x "$prefix/$bin/$exec_name" ] || fail "the desktop entry starts '$exec_name', which is not in $bin/"
[ "$icon_name" = "$app" ] || fail "the desktop entry shows icon '$icon_name', not $app"
grep -q "<launchable type=\"desktop-id\">$app.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $app.desktop"

# A player's environment: a scratch home, no display, nothing pointing at
# the source tree; run from / so no working-directory folder can stand in.
mkdir -p "$root/home"
player=(env -u OUTPOST_CONTENT_DIR -u OUTPOST_DATA_DIR -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CONFIG_HOME
  -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME="$root/home")
# run NAME COMMAND...: runs it from /, output in $root/NAME.out and .err.
run() {
  local name=$1
  shift
  (cd / && "${player[@]}" "$@") >"$root/$name.out" 2>"$root/$name.err"
}

run new_game "$prefix/$bin/outpost-sim" --frames 1 || fail "outpost-sim --frames 1 failed: $(cat "$root/new_game.err")"
grep -q '"_LvPers": 0' "$root/new_game.out" || fail "outpost-sim did not print a new game: $(head -c 300 "$root/new_game.out")"

run scene "$prefix/$bin/outpost-sim" --scene scenes/test/yard.json --list ||
  fail "the installed outpost-sim cannot load a scene: $(cat "$root/scene.err")"
grep -q Player_Start_Point "$root/scene.out" || fail "the yard's objects are not listed"

# The installed catalogues: Russian from the language list, as LANGUAGE asks.
printf 'wait 0.1\nprint label:Menu/Canvas/Start Menu/New Game/Label.text\n' >"$root/texts.play"
run texts env -u LC_ALL -u LC_MESSAGES LANGUAGE=ru LANG=C "$prefix/$bin/outpost-sim" --play "$root/texts.play" ||
  fail "the installed outpost-sim failed to print a text: $(cat "$root/texts.err")"
grep -qF "= Новая Игра" "$root/texts.out" || fail "LANGUAGE=ru did not give Russian texts: $(cat "$root/texts.out")"

# Through a link elsewhere (as from a games folder) the link is followed home.
mkdir -p "$root/elsewhere"
ln -s "$prefix/$bin/outpost-sim" "$root/elsewhere/outpost-sim"
run linked "$root/elsewhere/outpost-sim" --scene scenes/test/yard.json --list ||
  fail "outpost-sim started through a link cannot load a scene: $(cat "$root/linked.err")"

# A play script from the start menu to the overworld, a save and a relaunch.
(cd / && "${player[@]}" sh "$source/tests/play/run_play.sh" "$prefix/$bin/outpost-sim" \
  "$source/tests/scenario/first_start.play") >"$root/play.out" 2>&1 ||
  fail "the installed outpost-sim failed a play script: $(cat "$root/play.out")"

run window "$prefix/$bin/outpost" --headless --frames 5 || fail "outpost --headless failed: $(cat "$root/window.err")"
grep -q "scene 0 'Menu'" "$root/window.out" || fail "outpost --headless did not start the menu: $(cat "$root/window.out")"
[ -f "$root/home/.local/state/outpost/outpost.log" ] || fail "outpost kept no log in the per-user state folder"

# Without the installed content nothing else is found: no path from the
# build is left in the programs.
mv "$share/outpost" "$share/outpost.away"
if run missing "$prefix/$bin/outpost-sim" --scene scenes/test/yard.json --list; then
  fail "outpost-sim loaded a scene with the installed content moved away"
fi
mv "$share/outpost.away" "$share/outpost"

if [ "$failed" -ne 0 ]; then
  exit 1
fi
echo "installed_run: installed into a scratch prefix; outpost-sim and outpost ran from it"
