#!/usr/bin/env bash
# Installs what is missing, builds both presets and runs the whole test suite
# in each: release, then debug with AddressSanitizer and UndefinedBehaviorSanitizer.
#
# The tests and the extra suites run with an empty HOME of their own (a
# temporary folder, removed at the end) and with no XDG folder variable or
# OUTPOST_DATA_DIR, as on a fresh account: nothing they do can read or change
# the user's save, settings or log. (ctest gives each test a HOME of its own
# in the build tree as well; see cmake/Outpost.cmake.)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

scratch_home=$(mktemp -d)
trap 'rm -rf "$scratch_home"' EXIT
# isolated COMMAND...: runs it on the empty HOME.
isolated() {
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CACHE_HOME -u OUTPOST_DATA_DIR \
    HOME="$scratch_home" "$@"
}

jobs=$(nproc)
for preset in release debug; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: test"
  isolated ctest --preset "$preset" -j "$jobs"
done

# Extra suites (fuzzing, ...) each live in scripts/test.d and run after the
# unit tests; each exits non-zero on failure.
if [ -d scripts/test.d ]; then
  for extra in scripts/test.d/*.sh; do
    [ -e "$extra" ] || continue
    echo "== $(basename "$extra" .sh)"
    isolated bash "$extra"
  done
fi
echo "== all test suites passed"
