#!/usr/bin/env bash
# A bot run recorded by the desktop build replays in the browser build to the same outcome.
# The state hash is compared too and reported; it differs as long as the two C libraries'
# float math functions (sinf, cosf, atan2f and the like) round differently.
set -euo pipefail
desktop=$1
web=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for run in "0 0 1" "4 1 3" "9 2 5"; do
  read -r level animal seed <<<"$run"
  "$desktop" --headless --autoplay --level "$level" --animal "$animal" --seed "$seed" \
    --record "$work/run.qvr" >"$work/desktop"
  "$web" --headless --replay "$work/run.qvr" >"$work/web"
  outcome_desktop=$(grep '^level ' "$work/desktop")
  outcome_web=$(grep '^level ' "$work/web" || true)
  if [ "$outcome_desktop" != "$outcome_web" ]; then
    echo "level $level animal $animal seed $seed: the web build's replay ends otherwise"
    diff "$work/desktop" "$work/web" || true
    status=1
  elif ! diff -q "$work/desktop" "$work/web" >/dev/null; then
    echo "level $level animal $animal seed $seed: same outcome ($outcome_web), state hashes differ"
  else
    echo "level $level animal $animal seed $seed: same outcome and state hash"
  fi
done
exit $status
