#!/usr/bin/env bash
# Input a hostile user would try on the command line, in a script and in a replay: each run ends
# promptly with its status and a clear message, repeats no raw control bytes and no more than a
# short prefix of a long line, and a run that cannot keep its recording says so and prints no
# state hash.
set -uo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Scratch run folders and the default progress store both land in the test's own folder.
export TMPDIR=$work XDG_DATA_HOME=$work/data
status=0
# EXPECTED-STATUS EXPECTED-STDERR ARGS...
check() {
  local want=$1 message=$2
  shift 2
  timeout 60 "$game" "$@" >"$work/stdout" 2>"$work/stderr"
  local got=$?
  local problem=
  [ "$got" = "$want" ] || problem="exit $got (want $want)"
  grep -qF -- "$message" "$work/stderr" || problem="$problem; stderr lacks: $message"
  LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]' "$work/stderr" && problem="$problem; raw control bytes"
  [ "$(stat -c %s "$work/stderr")" -lt 2000 ] || problem="$problem; stderr of $(stat -c %s "$work/stderr") bytes"
  if [ -n "$problem" ]; then
    echo "$(printf '%q ' "$@"): $problem"
    head -c 600 "$work/stderr" | cat -v
    status=1
  fi
}
script() { printf '%b' "$1" >"$work/$2"; }

# Replays: endless, huge, hostile and not files at all.
check 2 '/dev/zero: not a regular file' --headless --replay /dev/zero
head -c 10485760 /dev/zero | tr '\0' 'A' >"$work/long.qvr"
check 2 'long.qvr:1: line longer than 4096 bytes' --headless --replay "$work/long.qvr"
script 'quorvane-replay 1\nseed 0\n\x1b]0;owned\x07 1\n' escape.qvr
check 2 'escape.qvr:3: unknown header line "\x1b]0;owned\x07"' --headless --replay "$work/escape.qvr"
check 2 'folder.qvr: not a regular file' --headless --replay "$(mkdir -p "$work/folder.qvr" && echo "$work/folder.qvr")"

# Scripts: folders, nothing named, endless input, control characters and long lines.
check 2 "$work: cannot be read" --headless --script "$work"
check 2 '"": cannot be read' --headless --script ''
check 2 'stdin:1: line longer than 4096 bytes' --headless --script - </dev/zero
script 'scene\n\x1b[2Jfly\n' escape.qvs
check 2 'escape.qvs:2: a control character in the line: \x1b[2Jfly' --headless --script "$work/escape.qvs"
script 'prefs.set Le\0vel 3\n' nul.qvs
check 2 'nul.qvs:1: a control character in the line: prefs.set Le\x00vel 3' --headless --script "$work/nul.qvs"
{ printf 'prefs.set Level '; head -c 4000 /dev/zero | tr '\0' '7'; echo; } >"$work/number.qvs"
check 2 'number.qvs:1: "7777777777' --headless --script "$work/number.qvs"
grep -qF '... (4000 bytes)" is not a 32-bit integer' "$work/stderr" || { echo "no cut: $(cat "$work/stderr")"; status=1; }

# Recordings that cannot reach the disk.
check 2 '/dev/full: could not be written' --headless --autoplay --level 0 --record /dev/full
grep -q 'state hash' "$work/stdout" && { echo "a failed recording printed its hash"; status=1; }
script 'seconds 1\n' short.qvs
check 2 '/dev/full: could not be written' --headless --script "$work/short.qvs" --record /dev/full

# Options that conflict or are not numbers; a data folder that cannot be used.
check 2 'excludes' --headless --autoplay --script "$work/short.qvs"
check 2 'excludes' --headless --replay "$work/long.qvr" --autoplay
check 2 'requires' --headless --level 3 --script "$work/short.qvs"
check 2 'decimal integers' --headless --autoplay --level ''
check 2 'decimal integers' --headless --autoplay --level 0x1
long=$work/$(printf 'd%.0s' {1..300})
check 1 'the data folder cannot be used (File name too long)' --headless --data-dir "$long" --script "$work/short.qvs"

# A run folder left by a killed run (its process gone) is cleared by the next run.
mkdir -p "$work/quorvane-run-999999999-abcdef/navcache"
check 2 'not a regular file' --headless --replay /dev/null
[ -e "$work/quorvane-run-999999999-abcdef" ] && { echo "an abandoned run folder was left"; status=1; }
exit $status
