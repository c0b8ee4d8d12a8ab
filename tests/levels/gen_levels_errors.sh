#!/usr/bin/env bash
# scripts/gen-levels on broken level descriptions: a clear message naming the file and what is
# wrong, exit status 2, and the scene left as it was.
set -uo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ok=1

expect_error() {  # NAME EDIT-COMMAND MESSAGE
  rm -rf "$work/assets"
  mkdir -p "$work/assets"
  cp -r "$src/assets/levels" "$src/assets/scenes" "$work/assets/"
  cp "$work/assets/scenes/MainScene.json" "$work/before.json"
  (cd "$work/assets/levels" && eval "$2")
  out=$(python3 "$src/scripts/gen-levels" --root "$work" 2>&1)
  status=$?
  if [ $status != 2 ] || [[ "$out" != *"$3"* ]]; then
    echo "$1: status $status, output: $out"
    ok=0
  fi
  if ! cmp -s "$work/before.json" "$work/assets/scenes/MainScene.json"; then
    echo "$1: the scene was changed"
    ok=0
  fi
}

expect_error "malformed JSON" "echo '{' > level2.json" "assets/levels/level2.json: Expecting"
expect_error "unknown kind" "sed -i 's/\"kind\": \"pig\"/\"kind\": \"unicorn\"/' level2.json" \
  "assets/levels/level2.json: creature Pig: unknown kind \"unicorn\""
expect_error "class twice" \
  "sed -i 's/\"class\": \"Civilian_Female\"/\"class\": \"Civilian_Male\"/' level1.json" \
  "are both Civilian_Male"
expect_error "index twice" "sed -i 's/\"Animals\": 2,/\"Animals\": 1,/' level2.json" \
  "Animals[1] is also Levels/Level2/Pig"
expect_error "unknown zone" "sed -i 's/\"zone\": \"run1\"/\"zone\": \"run7\"/' level0.json" \
  "zone GoatRun: unknown zone \"run7\""
expect_error "bad strike tag" "sed -i 's/\"tag\": \"Enemy1\"/\"tag\": \"Enemy9\"/' level2.json" \
  "\"Enemy9\" is not a strike tag"
expect_error "collider size by hand" \
  "sed -i 's/\"model\": \"well\", \"at\": \\[8, -14\\]/&, \"solid\": [2, 2, 2]/' level0.json" \
  "\"solid\" is true or false"
expect_error "row of a model without a width" \
  "sed -i 's/\"model\": \"bush\", \"at\": \\[-14, -26\\]/&, \"count\": 2/' level0.json" \
  "needs bush's width from kinds.json"
expect_error "edge model without a piece size" \
  "sed -i 's/\"wall\": \"hedge\"/\"wall\": \"bush\"/' level0.json" \
  "the border's wall: bush has no row under \"walls\" in kinds.json"
# Valid JSON that no scene can hold, and shapes the generator would trip over.
edit() {  # FILE PYTHON-STATEMENT on the level as `d`
  python3 -c "import json,sys; d=json.load(open('$1')); $2; json.dump(d, open('$1', 'w'))"
}
expect_error "infinite radius" "sed -i '0,/\"radius\": [0-9.]*/s//\"radius\": 1e400/' level0.json" \
  "assets/levels/level0.json: /zones/0/radius: expected a finite number"
expect_error "string for a position" "edit level1.json \"d['creatures'][0]['at'] = 'square'\"" \
  "assets/levels/level1.json: /creatures/0/at: expected an array of 2 or 3 numbers"
expect_error "zone twice" "edit level0.json \"d['zones'].append(dict(d['zones'][0]))\"" \
  "assets/levels/level0.json: /zones/2/name: \"GoatAlert\" is also the name of /zones/0/name"
expect_error "slash in a model" "edit level0.json \"d['props'][0]['model'] = '../barn'\"" \
  "assets/levels/level0.json: /props/0/model: expected a model name"
expect_error "no zones" "edit level0.json \"d['zones'] = None\"" \
  "assets/levels/level0.json: /zones: expected an array, found null"
expect_error "ground of three sides" "edit level0.json \"d['ground']['size'] = [10, 10, 10]\"" \
  "assets/levels/level0.json: /ground/size: expected an array of 2 numbers"
expect_error "huge marker index" "edit level1.json \"d['markers'][0]['index'] = 10**9\"" \
  "assets/levels/level1.json: /markers/0/index: expected a whole number from 0 to 255"
expect_error "a row of a billion" "edit level0.json \"d['props'][0]['count'] = 10**9\"" \
  "assets/levels/level0.json: /props/0/count: expected a whole number from 1 to 100"
expect_error "a level that is no object" "echo '[1]' > level4.json" \
  "assets/levels/level4.json: /: expected a level (an object), found an array"
# What the game's own loader refuses is never written, whatever the checks above let through.
printf '#!/bin/sh\necho "MainScene.json: /objects/3: refused" >&2\nexit 1\n' >"$work/refusing-game"
chmod +x "$work/refusing-game"
QV_GAME=$work/refusing-game expect_error "refused by the game" \
  "edit level0.json \"d['spawn'] = [1, 2]\"" "the game would refuse the scene made"
[ $ok = 1 ]
