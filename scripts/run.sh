#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" >/dev/null
if [ -x build/release/apps/outpost/outpost ]; then
  exec build/release/apps/outpost/outpost "$@"
fi
exec build/release/apps/outpost-sim/outpost-sim "$@"
