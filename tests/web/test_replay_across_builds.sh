#!/usr/bin/env bash
# A bot run recorded by the desktop build replays in the browser build to the same outcome and
# the same state, bit for bit: the state hash after every 30th frame (twice a second of play)
# and at the end must equal the desktop's own replay of the recording. The first frame that
# differs is named, so a drift shows where it starts.
set -euo pipefail
desktop=$1
web=$2
every=30
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for run in "0 0 1" "4 1 3" "9 2 5"; do
  read -r level animal seed <<<"$run"
  what="level $level animal $animal seed $seed"
  "$desktop" --headless --autoplay --level "$level" --animal "$animal" --seed "$seed" \
    --record "$work/run.qvr" >"$work/recorded"
  "$desktop" --headless --replay "$work/run.qvr" --frame-hashes "$every" >"$work/desktop"
  "$web" --headless --replay "$work/run.qvr" --frame-hashes "$every" >"$work/web"
  # The desktop's replay is checked against its own recording first, so a difference below is
  # the two builds', not the replay's.
  if ! diff <(grep -v '^frame ' "$work/desktop") "$work/recorded" >/dev/null; then
    echo "$what: the desktop's replay ends otherwise than its recording"
    diff "$work/recorded" <(grep -v '^frame ' "$work/desktop") || true
    status=1
    continue
  fi
  compared=$(grep -c '^frame ' "$work/desktop" || true)
  if cmp -s "$work/desktop" "$work/web"; then
    echo "$what: same outcome and state hash at all $compared sampled frames and the end"
    continue
  fi
  status=1
  first=$({ diff <(grep '^frame ' "$work/desktop") <(grep '^frame ' "$work/web") || true; } |
    sed -n 's/^< frame \([0-9]*\) .*/\1/p' | head -n1)
  if [ -n "$first" ]; then
    echo "$what: the web build's state first differs at frame $first (sampled every $every)"
  else
    echo "$what: the web build's replay ends otherwise"
  fi
  diff "$work/desktop" "$work/web" | head -n 8 || true
done
exit $status
