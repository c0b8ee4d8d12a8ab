#!/usr/bin/env bash
# Runs one console script in a fresh data folder. Header lines set what must happen:
#   # exit: N           the exit status (default 0)
#   # stderr: TEXT      standard error contains TEXT
# and SCRIPT.out, when present, must equal standard output exactly.
set -uo pipefail
game=$1
script=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

want_exit=$(sed -n 's/^# exit: //p' "$script" | head -n1)
want_exit=${want_exit:-0}
# The scripts' taps are window pixels of a 1920x1080 screen, the size the test suites lay out for.
"$game" --headless --size 1920x1080 --data-dir "$data" --script "$script" >"$data/stdout" \
  2>"$data/stderr"
got_exit=$?

ok=1
if [ "$got_exit" != "$want_exit" ]; then
  echo "exit status $got_exit, expected $want_exit"
  ok=0
fi
while IFS= read -r want; do
  if ! grep -qF -- "$want" "$data/stderr"; then
    echo "standard error lacks: $want"
    ok=0
  fi
done < <(sed -n 's/^# stderr: //p' "$script")
if [ -f "${script%.qvs}.out" ] && ! diff -u "${script%.qvs}.out" "$data/stdout"; then
  ok=0
fi
if [ $ok = 0 ]; then
  echo "--- standard error:"
  cat "$data/stderr"
  exit 1
fi
