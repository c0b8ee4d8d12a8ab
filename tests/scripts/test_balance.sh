#!/usr/bin/env bash
# The balance report with one seed: a CSV row for every level and animal, and the chart.
set -euo pipefail
game=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

QV_GAME=$game QV_JOBS=4 QV_BALANCE_DIR=$out "$root/scripts/balance" 1 >/dev/null
csv=$out/balance.csv
[ "$(head -1 "$csv")" = "level,animal,seed,outcome,cause,time,coins" ] || { echo "bad header"; head -1 "$csv"; exit 1; }
[ "$(tail -n +2 "$csv" | wc -l)" = 40 ] || { echo "expected 40 rows:"; cat "$csv"; exit 1; }
for level in 0 1 2 3 4 5 6 7 8 9; do
  for animal in 0 1 2 3; do
    n=$(grep -c "^$level,$animal,1,\(won\|lost\)," "$csv" || true)
    [ "$n" = 1 ] || { echo "level $level animal $animal: $n rows"; cat "$csv"; exit 1; }
  done
done
# Every win pays the level's 600 coins; no loss pays any.
awk -F, 'NR > 1 && (($4 == "won") != ($7 == 600)) { print "coins do not match the outcome: " $0; bad = 1 } END { exit bad }' "$csv"
[ -s "$out/balance.png" ] || { echo "no chart"; exit 1; }
[ "$(head -c 4 "$out/balance.png" | tail -c 3)" = PNG ] || { echo "chart is not a PNG"; exit 1; }
