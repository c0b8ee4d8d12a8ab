#!/usr/bin/env bash
# The real window on a virtual X server (SDL's x11 driver named, so SDL cannot quietly fall back
# to drawing offscreen): a scripted run draws a few hundred frames into it and captures one at the
# window's size; a real-time run plays until it is told to quit (SDL turns SIGTERM into the
# window's close) and leaves with status 0 and every stored key intact.
set -euo pipefail
game=$1
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: scripts/install adds it"; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
in_x() { xvfb-run -a -s "-screen 0 1280x720x24" "$@"; }

printf 'prefs.set TotalScore 4200\nprefs.set car2 1\n' |
  "$game" --headless --data-dir "$data" --script -

printf 'frames 300\nexpect scene == Splash\ncapture %s\n' "$data/window.png" >"$data/run.qvs"
in_x "$game" --size 960x540 --data-dir "$data" --script "$data/run.qvs"
size=$(od -An -tu1 -j16 -N8 "$data/window.png" | awk '{print $3*256+$4 "x" $7*256+$8}')
[ "$size" = 960x540 ] || { echo "the window's capture is $size, expected 960x540"; exit 1; }

in_x "$game" --data-dir "$data" >"$data/out" 2>"$data/err" &
runner=$!
sleep 3
game_pid=$(pgrep -f -- "^$game --data-dir $data\$" || true)
[ -n "$game_pid" ] || { echo "the game did not keep running in the window:"; cat "$data/err"; exit 1; }
kill -TERM "$game_pid"
if ! wait $runner; then
  echo "the window did not quit cleanly:"
  cat "$data/err"
  exit 1
fi
got=$(printf 'prefs.get TotalScore\nprefs.get car2\n' |
  "$game" --headless --data-dir "$data" --script - | tr '\n' ' ')
[ "$got" = "4200 1 " ] || { echo "stored keys after quitting: '$got', expected '4200 1 '"; exit 1; }
