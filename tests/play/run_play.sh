#!/bin/sh
# Runs one scenario script with outpost-sim --play in a fresh data folder and
# a fresh config folder (never the user's own settings). The config folder
# holds an empty settings file, so the game starts as after an earlier run
# (no first-start language choice) with every setting at its default; a
# script with the header line "# config: none" starts with no settings file,
# as a first start does.
# A script may state the outcome it expects in its header comments:
#   # expect-exit: 2
#   # expect-error: t.play:3: unknown command 'jump'
#   # args: --lang ru --scenes scenes/test/flow_scenes.json
# (the error line is compared with the program's stderr, which must contain
# it; the arguments go to outpost-sim); without them the script must pass
# (exit 0).
set -u
sim=$1
script=$2
shift 2
want_exit=$(sed -n 's/^# expect-exit: *//p' "$script" | head -n 1)
want_error=$(sed -n 's/^# expect-error: *//p' "$script" | head -n 1)
want_exit=${want_exit:-0}
args=$(sed -n 's/^# args: *//p' "$script" | head -n 1)
data=$(mktemp -d)
config=$(mktemp -d)
err=$(mktemp)
settings=$(sed -n 's/^# settings: *//p' "$script" | head -n 1)
if ! grep -q '^# config: none' "$script"; then
  printf '%s\n' "${settings:-{\}}" > "$config/settings.json"
fi
trap 'rm -rf "$data" "$config" "$err"' EXIT
(cd "$(dirname "$script")" && "$sim" --data-dir "$data" --config-dir "$config" $args "$@" --play "$(basename "$script")") 2>"$err"
rc=$?
cat "$err" >&2
if [ "$rc" -ne "$want_exit" ]; then
  echo "run_play: $script exited $rc, expected $want_exit" >&2
  exit 1
fi
if [ -n "$want_error" ] && ! grep -qF -- "$want_error" "$err"; then
  echo "run_play: $script: stderr lacks: $want_error" >&2
  exit 1
fi
exit 0
