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

# Headless, the UI is laid out for --size as a drawn frame of that size is, so a tap lands on the
# same button in both: at 640x360 the middle of the screen is the menu's play button.
printf 'scene.load Mainmenu\nseconds 2.5\ntap 320 180\nframes 2\nscene\nkeyfocus\n' >"$data/tap.qvs"
for mode in headless offscreen; do
  "$game" --$mode --size 640x360 --data-dir "$data/tap-$mode" --script "$data/tap.qvs" \
    >"$data/tap-$mode.out"
done
diff -u "$data/tap-headless.out" "$data/tap-offscreen.out" ||
  { echo "the same taps reach different buttons headless and offscreen"; exit 1; }
grep -qx InAppurchase "$data/tap-headless.out" ||
  { echo "the tap did not reach the play button:"; cat "$data/tap-headless.out"; exit 1; }

# A capture never replaces what is not a regular file: a device (as root, /dev/null itself), a
# FIFO or a symlink stays as it was.
mkfifo "$data/fifo.png"
ln -s "$data/menu.png" "$data/link.png"
for target in /dev/null "$data/fifo.png" "$data/link.png"; do
  printf 'frames 2\ncapture %s\n' "$target" |
    "$game" --offscreen --size 320x180 --data-dir "$data/d4" --script - 2>"$data/err" &&
    { echo "capture $target succeeded"; exit 1; }
  grep -q "left as it is" "$data/err" || { echo "capture $target:"; cat "$data/err"; exit 1; }
done
[ -c /dev/null ] && [ -p "$data/fifo.png" ] && [ -L "$data/link.png" ] ||
  { echo "a capture replaced what was not a regular file"; exit 1; }
