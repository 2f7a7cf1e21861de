#!/usr/bin/env bash
# Installs every Debian package Outpost needs to build, run and test.
# Idempotent: prints nothing and touches nothing when all packages are present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git python3 gettext
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libimgui-dev libstb-dev libepoxy-dev
  libbullet-dev librecast-dev nlohmann-json3-dev libglm-dev
  fonts-dejavu-core xvfb xauth libgl1-mesa-dri
  clang libclang-rt-14-dev
  libfontconfig-dev x11-utils
  dpkg-dev file desktop-file-utils appstream lintian
)
# Mono is only the peer of the save-file interoperability tests.
mono_packages=(mono-mcs mono-runtime)

missing() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

mapfile -t need < <(missing "${packages[@]}")
mapfile -t need_mono < <(missing "${mono_packages[@]}")
if [ ${#need[@]} -eq 0 ] && [ ${#need_mono[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "setup: installing ${need[*]} ${need_mono[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
if [ ${#need[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get install -y -qq "${need[@]}" >/dev/null
fi
if [ ${#need_mono[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need_mono[@]}" >/dev/null
fi
echo "setup: done"
