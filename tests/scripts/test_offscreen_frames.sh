#!/usr/bin/env bash
# Offscreen runs draw real frames with no display: a capture, the T key's screenshot and the
# engine's own are PNGs of the size asked for, and a script gives the same output and status
# drawn as it does headless.
set -euo pipefail
game=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $3*256+$4 "x" $7*256+$8}'; }

printf 'frames 2\ncapture %s\nscene.load Mainmenu\nframes 2\ncapture %s\n' \
  "$data/splash.png" "$data/menu.png" >"$data/capture.qvs"
"$game" --offscreen --size 800x600 --data-dir "$data/d1" --script "$data/capture.qvs"
for shot in splash menu; do
  [ "$(png_size "$data/$shot.png")" = 800x600 ] ||
    { echo "$shot capture is $(png_size "$data/$shot.png"), expected 800x600"; exit 1; }
done

printf 'scene.load MainScene\nframes 2\nkey T down\nframes 1\nkey T up\ncall TakeScreenshotURP.Screenshot\nframes 1\n' |
  "$game" --offscreen --size 640x480 --data-dir "$data/d3" --script -
for shot in Camerascreenshot GameScreenshot; do
  [ "$(png_size "$data/d3/$shot.png")" = 640x480 ] ||
    { echo "$shot.png is $(png_size "$data/d3/$shot.png"), expected the frame's 640x480"; exit 1; }
done

printf 'capture %s\n' "$data/early.png" | "$game" --offscreen --data-dir "$data/d2" --script - \
  2>"$data/err" && { echo "a capture before any frame was drawn succeeded"; exit 1; }
grep -q "no frame has been drawn yet" "$data/err" || { echo "unclear error:"; cat "$data/err"; exit 1; }

for script in level_pause_resume eating_level0_on_land; do
  "$game" --offscreen --size 320x180 --data-dir "$data/$script" --script "$here/$script.qvs" \
    >"$data/$script.out"
  diff -u "$here/$script.out" "$data/$script.out" ||
    { echo "$script: the offscreen run differs from the headless one"; exit 1; }
done
