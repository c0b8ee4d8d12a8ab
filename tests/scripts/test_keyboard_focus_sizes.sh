#!/usr/bin/env bash
# Drawn at a desktop window's and a phone's size, each screen's keyboard focus still starts on
# its main button: level selection's first level and the success panel's Next are each the
# first of a row of buttons made alike, which come out a hair apart at some sizes.
set -euo pipefail
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cat >"$data/focus.qvs" <<'SCRIPT'
prefs.set SavedLevel 9
scene.load LevelSelection
frames 2
expect keyfocus == Canvas/Container/Level0
prefs.set Level 0
scene.load MainScene
seconds 2.1
expect keyfocus == Canvas/Instruction/OK
key enter down
key enter up
frames 2
key J down
goto Levels/Level0/Lookout
frames 2
joystick -1 0
seconds 2.7
expect active GameManager.Success == true
expect keyfocus == Canvas/Success/NextLevel
SCRIPT
for size in 1280x720 915x412; do
  "$game" --offscreen --size "$size" --data-dir "$data/$size" --script "$data/focus.qvs" ||
    { echo "a screen's focus starts off its main button at $size"; exit 1; }
done
