#!/usr/bin/env bash
# Frame times and durations that would stop game time or never end are refused with exit 2 and
# the line number; none of them may hang the console.
set -uo pipefail
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
status=0
check() {  # SCRIPT EXPECTED-STDERR
  printf '%b' "$1" >"$data/script.qvs"
  timeout 20 "$game" --headless --data-dir "$data" --script "$data/script.qvs" >/dev/null \
    2>"$data/stderr"
  local got=$?
  if [ $got != 2 ] || ! grep -qF -- "$2" "$data/stderr"; then
    echo "script $(printf '%q' "$1"): exit $got (want 2), stderr: $(cat "$data/stderr")"
    echo "  wanted on stderr: $2"
    status=1
  fi
}
check 'seconds inf\n' 'script.qvs:1: "inf" is not a duration in seconds (above 0)'
check 'frames 1\nseconds nan\n' 'script.qvs:2: "nan" is not a duration in seconds (above 0)'
check 'seconds -1\n' 'script.qvs:1: "-1" is not a duration in seconds (above 0)'
check 'seconds 0\n' 'script.qvs:1: "0" is not a duration in seconds (above 0)'
check '# tiny\ndt 1e-45\nseconds 1\n' 'script.qvs:2: "1e-45" is not a frame time in seconds (0.0001 to 1)'
check 'dt 0\n' 'script.qvs:1: "0" is not a frame time in seconds (0.0001 to 1)'
check 'dt inf\n' 'script.qvs:1: "inf" is not a frame time in seconds (0.0001 to 1)'
check 'dt -0.5\n' 'script.qvs:1: "-0.5" is not a frame time in seconds (0.0001 to 1)'
check 'prefs.set Level 1\nscene.load MainScene\ndt 1e30\nframes 1\n' 'script.qvs:3: "1e30" is not a frame time in seconds (0.0001 to 1)'
check 'dt 1.5\n' 'script.qvs:1: "1.5" is not a frame time in seconds (0.0001 to 1)'
exit $status
