#!/usr/bin/env bash
# Builds the Debian package from the release build (cpack -G DEB), lists its
# contents, and checks what an install and a removal of it do: files only
# under /usr (the programs, the content, the desktop entry, icon and
# metainfo), no maintainer scripts (so a removal deletes the package's files
# and nothing of a player's save or log), and the libraries' packages among
# its dependencies.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=build/release
[ -f "$build/CPackConfig.cmake" ] || { echo "package: no release build in $build"; exit 1; }
rm -f "$build"/outpost_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { tail -n 20 "$build/cpack.log"; echo "package: cpack FAILED"; exit 1; }
deb=$(ls "$build"/outpost_*.deb)

echo "$deb:"
dpkg-deb -c "$deb" | awk '{print "  " $6}'
listing=$(dpkg-deb -c "$deb" | awk '{print $6}')

failed=0
fail() {
  echo "package: $*"
  failed=1
}
app=org.outpost.Outpost
for f in ./usr/bin/outpost ./usr/bin/outpost-sim ./usr/bin/outpost-save \
  ./usr/share/outpost/scenes/scenes.json ./usr/share/outpost/scenes/menu.json \
  ./usr/share/outpost/locale/en.mo ./usr/share/outpost/locale/ru.mo \
  "./usr/share/applications/$app.desktop" "./usr/share/metainfo/$app.metainfo.xml" \
  "./usr/share/icons/hicolor/scalable/apps/$app.svg" "./usr/share/icons/hicolor/48x48/apps/$app.png"; do
  grep -qxF "$f" <<<"$listing" || fail "$deb lacks $f"
done
outside=$(grep -v '^\./usr/' <<<"$listing" | grep -vx '\./' || true)
[ -z "$outside" ] || fail "$deb installs outside /usr: $outside"

scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -vxE '\./|\./control|\./md5sums' || true)
[ -z "$scripts" ] || fail "$deb has maintainer scripts or more: $scripts"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libepoxy0 libstdc++6 libgl1 fonts-dejavu-core; do
  grep -qxF "$lib" <<<"$names" || fail "$deb does not depend on $lib"
done

if [ "$failed" -ne 0 ]; then
  echo "package: FAILED"
  exit 1
fi
echo "package: $deb built and checked"
