#!/usr/bin/env bash
# The shell's cost while a real-time acquisition runs: a 5 s block on the simulated
# board's built-in configuration, measured by GNU time. Prints the peak resident set
# and the share of one core.
#   bench/shell_realtime.sh [KESTRIX]   (default: build/default/kestrix)
set -euo pipefail
kestrix=${1:-build/default/kestrix}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/acquire.kx" <<'KX'
driver sim
load empty
put IOType 1
put ChannelString "0"
put Rate 1000.0
put NumSamples 5000
call Acquire
face lblStatus Caption
KX
/usr/bin/time -v "$kestrix" shell "$work/acquire.kx" >"$work/out.txt" 2>"$work/time.txt"
cat "$work/out.txt"
grep -E "Maximum resident set size|Percent of CPU|Elapsed" "$work/time.txt"
