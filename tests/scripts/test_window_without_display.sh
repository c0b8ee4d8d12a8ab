#!/usr/bin/env bash
# With no display the window does not open: one line names the two ways out, and the status is 2,
# at once, before the game starts.
set -uo pipefail
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$game" --data-dir "$data/d" \
  >"$data/out" 2>"$data/err"
status=$?
[ $status = 2 ] || { echo "exit status $status, expected 2"; cat "$data/err"; exit 1; }
[ "$(wc -l <"$data/err")" = 1 ] || { echo "expected one line:"; cat "$data/err"; exit 1; }
grep -q -- "--offscreen" "$data/err" && grep -q -- "--headless" "$data/err" ||
  { echo "the message names no way out:"; cat "$data/err"; exit 1; }
[ ! -s "$data/out" ] || { echo "standard output is not empty"; exit 1; }
