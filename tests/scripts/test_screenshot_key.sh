#!/usr/bin/env bash
# Pressing T in the play scene writes <data dir>/Camerascreenshot.png as a PNG; a press in a later
# run replaces the file (a new file renamed over the old one).
set -euo pipefail
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shot=$data/Camerascreenshot.png

press_t() {
  printf 'scene.load MainScene\nframes 1\nkey T down\nframes 1\nkey T up\nframes 1\n' |
    "$game" --headless --data-dir "$data" --script -
}

press_t
[ -f "$shot" ] || { echo "no screenshot after pressing T"; exit 1; }
signature=$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')
[ "$signature" = 89504e470d0a1a0a ] || { echo "the screenshot does not start as a PNG: $signature"; exit 1; }
first=$(stat -c %i "$shot")

press_t
second=$(stat -c %i "$shot")
[ "$first" != "$second" ] || { echo "a second press did not replace the screenshot"; exit 1; }
[ -z "$(find "$data" -maxdepth 1 -name 'Camerascreenshot.png?*')" ] || { echo "a partial file was left beside it"; exit 1; }
