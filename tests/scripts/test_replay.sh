#!/usr/bin/env bash
# A bot run recorded by one process replays in another to the same result and state hash, also
# with hashes sampled along the way; a bad sampling period, a damaged recording or an unknown bot
# skill is refused with a message naming it, exit status 2.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$game" --headless --autoplay --level 4 --animal 1 --seed 3 --record "$work/run.qvr" >"$work/recorded"
grep -q '^level 4 animal 1 seed 3: won ' "$work/recorded" || { echo "bot did not win:"; cat "$work/recorded"; exit 1; }
grep -q '^state hash [0-9a-f]\{16\}$' "$work/recorded" || { echo "no hash:"; cat "$work/recorded"; exit 1; }
"$game" --headless --replay "$work/run.qvr" >"$work/replayed"
diff "$work/recorded" "$work/replayed" || { echo "replay differs from the recording"; exit 1; }

# Sampled along the way, the hashes come every Nth frame and leave the result lines as they were.
"$game" --headless --replay "$work/run.qvr" --frame-hashes 100 >"$work/sampled"
diff "$work/recorded" <(grep -v '^frame ' "$work/sampled") || { echo "sampling changed the run"; exit 1; }
frames=$(grep -c '^f ' "$work/run.qvr")
[ "$(grep -c '^frame [0-9]*00 [0-9a-f]\{16\}$' "$work/sampled")" = $((frames / 100)) ] ||
  { echo "not one hash every 100 of $frames frames:"; grep '^frame ' "$work/sampled" | head; exit 1; }
for bad in 0 ten -5; do
  status=0
  "$game" --headless --replay "$work/run.qvr" --frame-hashes "$bad" >/dev/null 2>"$work/err" || status=$?
  [ "$status" = 2 ] || { echo "exit $status for --frame-hashes $bad"; exit 1; }
  grep -q -- "--frame-hashes takes a whole number of frames" "$work/err" || { echo "unclear message:"; cat "$work/err"; exit 1; }
done

line=$(grep -n -m 1 '^f ' "$work/run.qvr" | cut -d: -f1)
sed "${line}s/^f [^ ]* /f fast /" "$work/run.qvr" >"$work/bad.qvr"
status=0
"$game" --headless --replay "$work/bad.qvr" >/dev/null 2>"$work/err" || status=$?
[ "$status" = 2 ] || { echo "exit $status for a damaged file"; exit 1; }
grep -q "bad.qvr:$line: field 2 (frame time): \"fast\" is not a number" "$work/err" || { echo "unclear message:"; cat "$work/err"; exit 1; }

# The bot's command line refuses a skill it does not have, saying which ones it has.
status=0
"$game" --headless --autoplay --level 0 --skill wizard >/dev/null 2>"$work/err" || status=$?
[ "$status" = 2 ] || { echo "exit $status for an unknown skill"; exit 1; }
grep -q -- "--skill wizard: expected expert or casual" "$work/err" || { echo "unclear message:"; cat "$work/err"; exit 1; }
