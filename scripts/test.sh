#!/usr/bin/env bash
# Installs what is missing, builds both presets and runs the whole test suite
# in each: release, then debug with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
for preset in release debug; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: test"
  ctest --preset "$preset" -j "$jobs"
done

# Extra suites (fuzzing, ...) each live in scripts/test.d and run after the
# unit tests; each exits non-zero on failure.
if [ -d scripts/test.d ]; then
  for extra in scripts/test.d/*.sh; do
    [ -e "$extra" ] || continue
    echo "== $(basename "$extra" .sh)"
    bash "$extra"
  done
fi
echo "== all test suites passed"
