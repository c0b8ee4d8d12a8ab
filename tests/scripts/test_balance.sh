#!/usr/bin/env bash
# The balance report with one seed: a CSV row for every skill, level and animal, the chart and
# the README written from them. One seed cannot meet the difficulty curve, so the script may
# say so with its status 3; any other failure fails the test.
set -euo pipefail
game=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

status=0
QV_GAME=$game QV_JOBS=4 QV_BALANCE_DIR=$out "$root/scripts/balance" 1 7 >/dev/null || status=$?
[ "$status" = 0 ] || [ "$status" = 3 ] || { echo "balance failed with status $status"; exit 1; }
csv=$out/balance.csv
[ "$(head -1 "$csv")" = "skill,level,animal,seed,outcome,cause,time,coins" ] || { echo "bad header"; head -1 "$csv"; exit 1; }
[ "$(tail -n +2 "$csv" | wc -l)" = 80 ] || { echo "expected 80 rows:"; cat "$csv"; exit 1; }
for skill in expert casual; do
  for level in 0 1 2 3 4 5 6 7 8 9; do
    for animal in 0 1 2 3; do
      n=$(grep -c "^$skill,$level,$animal,7,\(won\|lost\)," "$csv" || true)
      [ "$n" = 1 ] || { echo "$skill level $level animal $animal: $n rows"; cat "$csv"; exit 1; }
    done
  done
done
# Every win pays the level's 600 coins; no loss pays any.
awk -F, 'NR > 1 && (($5 == "won") != ($8 == 600)) { print "coins do not match the outcome: " $0; bad = 1 } END { exit bad }' "$csv"
# The README's figures are the CSV's: level 0's expert wins as the rows count them.
wins=$(grep -c "^expert,0,[0-9],7,won," "$csv" || true)
grep -q "^| 0 | 120 | $wins/4 " "$out/README.md" || { echo "README disagrees with the CSV"; cat "$out/README.md"; exit 1; }
grep -q "seed 7\. The levels were tuned on seeds 1 to 40; 1 of 1 of this report's seeds" "$out/README.md" ||
  { echo "README does not say the seed was a tuning seed"; cat "$out/README.md"; exit 1; }
[ -s "$out/balance.png" ] || { echo "no chart"; exit 1; }
[ "$(head -c 4 "$out/balance.png" | tail -c 3)" = PNG ] || { echo "chart is not a PNG"; exit 1; }
