#!/usr/bin/env bash
# One process writes the coins, a second reads them back; then a damaged store file is reported,
# kept aside byte for byte, and play goes on with an empty store.
set -euo pipefail
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

echo 'prefs.set TotalScore 4200' | "$game" --headless --data-dir "$data" --script -
got=$(echo 'prefs.get TotalScore' | "$game" --headless --data-dir "$data" --script -)
[ "$got" = 4200 ] || { echo "second process read '$got', expected 4200"; exit 1; }

printf 'not a database at all' >"$data/progress.db"
got=$(echo 'prefs.get TotalScore' | "$game" --headless --data-dir "$data" --script - 2>"$data/err")
[ "$got" = 0 ] || { echo "damaged store gave '$got', expected 0"; exit 1; }
grep -q "STORE: \[$data/progress.db\]" "$data/err" || { echo "no report naming the file:"; cat "$data/err"; exit 1; }
[ "$(cat "$data/progress.db.damaged-1")" = 'not a database at all' ] || { echo "damaged file not kept aside"; exit 1; }
got=$(printf 'prefs.set Level 3\n' | "$game" --headless --data-dir "$data" --script - 2>&1)
[ -z "$got" ] || { echo "fresh store still reports: $got"; exit 1; }
