#!/usr/bin/env bash
# The window taken away from outside on a virtual X server, not closed by a request: destroyed
# (as a window manager may do) or its X connection cut (as xkill does). Either way the game quits
# with status 0, says nothing of X errors, and every stored key is still there.
set -euo pipefail
game=$1
for tool in xvfb-run xdotool; do
  command -v $tool >/dev/null || { echo "$tool is missing: scripts/install adds it"; exit 1; }
done
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

printf 'prefs.set TotalScore 4200\nprefs.set car2 1\n' |
  "$game" --headless --data-dir "$data" --script -

# Runs inside the virtual server: the game in real time until the window goes.
cat >"$data/take_away.sh" <<'INNER'
set -uo pipefail
game=$1 data=$2 how=$3
"$game" --data-dir "$data" 2>"$data/err" &
pid=$!
window=$(timeout 20 xdotool search --sync --name '^Quorvane$' | head -1)
[ -n "$window" ] || { echo "no game window appeared"; kill $pid; exit 1; }
sleep 1
xdotool "$how" "$window"
wait $pid
INNER

for how in windowclose windowkill; do
  status=0
  xvfb-run -a -s "-screen 0 1280x720x24" bash "$data/take_away.sh" "$game" "$data" "$how" || status=$?
  if [ "$status" != 0 ] || grep -q "X Error" "$data/err"; then
    echo "after xdotool $how the game left with status $status:"
    cat "$data/err"
    exit 1
  fi
  got=$(printf 'prefs.get TotalScore\nprefs.get car2\n' |
    "$game" --headless --data-dir "$data" --script - | tr '\n' ' ')
  [ "$got" = "4200 1 " ] || { echo "stored keys after $how: '$got', expected '4200 1 '"; exit 1; }
done
