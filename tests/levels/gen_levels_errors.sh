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
[ $ok = 1 ]
