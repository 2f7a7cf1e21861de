#!/usr/bin/env bash
# Builds the Debian package from the release build (cpack -G DEB), lists its
# contents, and checks what an install and a removal of it do: files only
# under /usr (the programs in /usr/games, the content, the desktop entry,
# icon and metainfo, the manual pages, the copyright file and changelog), no
# maintainer scripts (so a removal deletes the package's files and nothing
# of a player's save or log), and the libraries' packages among its
# dependencies. Then it holds the package to Debian's rules: lintian
# (pedantic, every tag shown) reports no error and no warning, and every
# override says why; the desktop entry and the metainfo validate; the
# metainfo's releases are the changelog's, and its screenshots are in the
# package.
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
for f in ./usr/games/outpost ./usr/games/outpost-sim ./usr/games/outpost-save \
  ./usr/share/man/man6/outpost.6.gz ./usr/share/man/man6/outpost-sim.6.gz ./usr/share/man/man6/outpost-save.6.gz \
  ./usr/share/doc/outpost/copyright ./usr/share/doc/outpost/changelog.gz \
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
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libepoxy0 libfontconfig1 libstdc++6 libgl1 fonts-dejavu-core; do
  grep -qxF "$lib" <<<"$names" || fail "$deb does not depend on $lib"
done

[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "$deb is not in section games"

# lintian: every tag, pedantic ones too; errors and warnings fail the check.
lintian_out=$build/lintian.txt
lintian_ok=1
lintian -EvIL +pedantic --tag-display-limit 0 --fail-on error,warning "$deb" >"$lintian_out" 2>&1 || lintian_ok=0
grep -v '^N: \|^running with root privileges' "$lintian_out" | sed 's/^/  lintian: /' || true
if [ "$lintian_ok" -eq 0 ] || grep -q '^[EW]: ' "$lintian_out"; then
  fail "lintian reports errors or warnings, or did not run (see above)"
fi
# An override is a claim that lintian is wrong: each one comes with its reason,
# a comment right above it.
for overrides in packaging/debian/*.lintian-overrides; do
  [ -e "$overrides" ] || continue
  awk -v file="$overrides" '
    /^#/ { reason = 1; next }
    /^[[:space:]]*$/ { reason = 0; next }
    { if (!reason) { print "package: " file ":" NR ": an override without a reason above it"; bad = 1 } }
    END { exit bad }' "$overrides" || failed=1
done

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked/usr/share/applications/$app.desktop" || fail "desktop-file-validate rejects the desktop entry"
metainfo=$unpacked/usr/share/metainfo/$app.metainfo.xml
appstreamcli validate --pedantic --no-net "$metainfo" >"$build/appstream.txt" 2>&1 ||
  { sed 's/^/  appstream: /' "$build/appstream.txt"; fail "appstreamcli rejects the metainfo"; }
# The releases are the changelog's (newest first, the package's version on top),
# and every screenshot the metainfo names is in the package, at its size.
python3 - "$metainfo" "$unpacked/usr/share/doc/outpost/changelog.gz" "$(dpkg-deb -f "$deb" Version)" \
  "$unpacked/usr/share/outpost/screenshots" <<'PY' || failed=1
import email.utils, gzip, os, re, struct, sys
import xml.etree.ElementTree as ET
metainfo, changelog, version, shots = sys.argv[1:]
root = ET.parse(metainfo).getroot()
bad = []
releases = [(r.get("version"), r.get("date")) for r in root.iter("release")]
entries, pending = [], None
for line in gzip.open(changelog, "rt", encoding="utf-8"):
    if m := re.match(r"^outpost \(([^)]+)\)", line):
        pending = m.group(1)
    elif m := re.match(r"^ -- .*>  (.*)$", line):
        entries.append((pending, email.utils.parsedate_to_datetime(m.group(1)).strftime("%Y-%m-%d")))
if releases != entries:
    bad.append(f"the metainfo's releases {releases} are not the changelog's {entries}")
if not entries or entries[0][0] != version:
    bad.append(f"the newest changelog entry is not the package's version {version}")
images = [i for i in root.iter("image")]
if not images:
    bad.append("the metainfo shows no screenshot")
for image in images:
    name = os.path.basename(image.text.strip())
    path = os.path.join(shots, name)
    if not os.path.isfile(path):
        bad.append(f"screenshot {name} is not in /usr/share/outpost/screenshots")
        continue
    with open(path, "rb") as f:
        head = f.read(24)
    size = struct.unpack(">II", head[16:24]) if head[:8] == b"\x89PNG\r\n\x1a\n" else None
    if size != (int(image.get("width")), int(image.get("height"))):
        bad.append(f"screenshot {name} is {size}, the metainfo says {image.get('width')}x{image.get('height')}")
for line in bad:
    print("package: " + line)
sys.exit(1 if bad else 0)
PY

if [ "$failed" -ne 0 ]; then
  echo "package: FAILED"
  exit 1
fi
echo "package: $deb built and checked"
