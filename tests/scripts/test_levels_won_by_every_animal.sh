#!/usr/bin/env bash
# Every level's won-by-strikes script, played with each of the other three animals: the shop's
# character index set first, and the win's orbit camera the played animal's own.
set -uo pipefail
game=$1
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ok=1
for script in "$here"/level*_won_by_strikes.qvs; do
  name=$(basename "$script" .qvs)
  for animal in 1 2 3; do
    run="$work/${name}_$animal"
    mkdir -p "$run/data"
    { echo "global.set InAppurchase.count $animal"
      sed "s/RotateCamera0/RotateCamera$animal/" "$script"; } >"$run/script.qvs"
    ( "$game" --headless --data-dir "$run/data" --script "$run/script.qvs" >"$run/out" 2>&1
      echo $? >"$run/status" ) &
  done
  wait
  for animal in 1 2 3; do
    run="$work/${name}_$animal"
    if [ "$(cat "$run/status")" != 0 ]; then
      echo "$name with animal $animal:"
      cat "$run/out"
      ok=0
    fi
  done
done
[ $ok = 1 ]
