#!/usr/bin/env bash
# The spine of a level on every level number: set-up, the instruction panel, confirming (with an
# interstitial on odd levels), the countdown, an ending (success, failure or time-out in turn),
# the end panel a second later with the medium rectangle, and the panel's way out.
set -euo pipefail
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

countdowns=(120 180 180 240 270 210 210 240 240 360)
objectives=(
  "Attack the Goat and Kill it"
  "Attack the Civilians and Kill them"
  "Attack the Pigs and Kill them"
  "Attack the Civilians and Kill them"
  "Attack the Civilians & Animals and Kill them"
  "Attack the Animals and Kill them"
  "Attack the City, Kill Animals and Citizens"
  "Attack the Animals and Kill them"
  "Attack the Civilians and Kill them"
  "Attack the City, Kill Animals and Citizens"
)

for level in 0 1 2 3 4 5 6 7 8 9; do
  animal=$((level % 4))
  script="$data/level$level.qvs"
  {
    echo "prefs.clear"
    echo "prefs.set Level $level"
    echo "prefs.set SavedLevel $level"
    echo "global.set InAppurchase.count $animal"
    if ((level % 2)); then echo "ads interstitial ready"; fi
    echo "scene.load MainScene"
    echo "frames 1"
    echo "expect get GameManager.level_no == $level"
    echo "expect get GameManager.timer == ${countdowns[$level]}"
    echo "expect text GameManager.Ins_text == \"${objectives[$level]}\""
    echo "expect active Players/Animal$animal == true"
    echo "expect active Levels/Level$level == true"
    echo "seconds 2.1"
    echo "expect active GameManager.Instruction == true"
    echo "call GameManager.StartOk"
    if ((level % 2)); then
      echo "expect get GameManager.timecheck == false"
      echo "ads interstitial close"
      echo "ads interstitial nofill"
      echo "frames 1"
    fi
    echo "expect get GameManager.timecheck == true"
    echo "seconds 3"
    case $((level % 3)) in
      0)
        echo "set GameManager.success true"
        echo "seconds 1.1"
        echo "expect active GameManager.Success == true"
        echo "expect prefs.get TotalScore == 600"
        echo "expect active GameManager.MrecPanel == true"
        echo "call GameManager.Nextlevel"
        echo "expect scene == LevelSelection"
        next=$((level < 9 ? level + 1 : 9))
        echo "expect prefs.get Level == $next"
        echo "expect prefs.get SavedLevel == $next"
        ;;
      1)
        echo "set GameManager.fail true"
        echo "seconds 1.1"
        echo "expect active GameManager.Fail == true"
        echo "expect active GameManager.MrecPanel == true"
        echo "call GameManager.Restart"
        echo "expect scene == Loading"
        echo "expect prefs.get Level == $level"
        ;;
      2)
        echo "set GameManager.timer 1"
        echo "frames 1"
        echo "expect get GameManager.fail_canvas == true"
        echo "seconds 1.1"
        echo "expect active GameManager.Fail == true"
        echo "call GameManager.Home"
        echo "expect scene == Mainmenu"
        echo "expect prefs.get TotalScore == 0"
        ;;
    esac
  } >"$script"
  if ! "$game" --headless --data-dir "$data" --script "$script"; then
    echo "level $level failed; its script:"
    cat -n "$script"
    exit 1
  fi
done
