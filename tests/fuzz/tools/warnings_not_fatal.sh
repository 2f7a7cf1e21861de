#!/bin/sh
# Compiler launcher of the clang fuzz build (scripts/test.d/fuzz.sh): runs the
# compiler with -Wno-error last, so a warning only clang raises does not stop
# the fuzzing. The gcc builds keep warnings fatal; fuzz.sh still reports the
# warnings it saw.
exec "$@" -Wno-error
