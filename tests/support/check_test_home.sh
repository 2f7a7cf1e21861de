#!/bin/sh
# The test isolation seen from inside a test (cmake/Outpost.cmake): HOME is
# an empty folder under the build tree's test homes named after the test,
# and no XDG folder variable or OUTPOST_DATA_DIR points anywhere else (and no
# LANGUAGE list picks the texts).
#   check_test_home.sh TEST_HOMES TEST_NAME
homes=$1
name=$2
if [ "$HOME" != "$homes/$name" ]; then
  echo "check_test_home: HOME is '$HOME', not $homes/$name" >&2
  exit 1
fi
if [ ! -d "$HOME" ] || [ -n "$(ls -A "$HOME")" ]; then
  echo "check_test_home: HOME $HOME is not an empty folder" >&2
  exit 1
fi
for variable in XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME OUTPOST_DATA_DIR LANGUAGE; do
  if eval "[ -n \"\${$variable+set}\" ]"; then
    echo "check_test_home: $variable is set" >&2
    exit 1
  fi
done
