#!/usr/bin/env bash
# The files of `kestrix acquire --output`, read back by clients nobody here wrote:
#   run_formats.sh KESTRIX WORKDIR
# A sigrok session through sigrok-cli (its channels, and its samples as a float WAV), an
# HDF5 file through h5dump and, where it is installed, h5py; each against the CSV table
# of the same run on the simulated board in virtual time. Then writes that fail: nothing
# partial is left and the path is named. Exits 77 (skipped) without sigrok-cli or h5dump.
set -uo pipefail

kestrix=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3  # Debian's own, with its h5py and numpy
for tool in sigrok-cli h5dump "$python"; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
export KESTRIX_SIM_CONFIG=$here/virtual.json XDG_CONFIG_HOME=$work/config LC_ALL=C
failures=0

fail() {
  echo "FAIL: $1" >&2
  [ -f err.txt ] && echo "--- stderr:" >&2 && cat err.txt >&2
  failures=$((failures + 1))
}

# run STATUS ARGS...: runs kestrix acquire on the waveform below, checks its status.
waveform=(--set IOType=1 --set ChannelString=0:3 --set Rate=4000 --set NumSamples=400)
# The files keep the trigger settings: these are the ones they are read back with.
triggered=(--set WaitForTrigger=1 --set TriggerLevel=0.25)
run() {
  local expected=$1
  shift
  "$kestrix" acquire "${waveform[@]}" "$@" >out.txt 2>err.txt
  status=$?
  [ "$status" = "$expected" ] || fail "kestrix acquire $* ended with $status, expected $expected"
}

# The same run three times, in virtual time: the same samples in each file.
run 0 "${triggered[@]}" --output run.csv
run 0 "${triggered[@]}" --output run.sr
run 0 "${triggered[@]}" --output run.h5
run 0 "${triggered[@]}"
cmp -s run.csv out.txt || fail "standard output and --output run.csv differ"

show=$(sigrok-cli -i run.sr --show 2>&1) || fail "sigrok-cli --show: $show"
for line in 'Samplerate: 1000' 'Channels: 4' '- ch0: analog' '- ch3: analog' \
  'Analog sample count: 400'; do
  grep -qxF -- "$line" <<<"$show" || fail "sigrok-cli --show has no line '$line': $show"
done
sigrok-cli -i run.sr -O wav -o run.wav 2>err.txt || fail "sigrok-cli -O wav"
"$python" "$here/check_formats.py" wav run.csv run.wav || fail "the session's samples"

h5dump -d /acquisition/volts -m %.17g -y -w 0 -o values.txt run.h5 >/dev/null 2>err.txt ||
  fail "h5dump"
"$python" "$here/check_formats.py" h5 run.csv values.txt run.h5 || fail "the HDF5 file"
h5dump -A run.h5 >attributes.txt 2>err.txt || fail "h5dump -A"
grep -q 'ATTRIBUTE "sample_rate"' attributes.txt || fail "h5dump shows no sample_rate"

# A folder in the file's place: exit 1 naming the path, the folder kept, nothing else.
for file in blocked.sr blocked.h5 blocked.csv; do
  mkdir -p "$file/inside"
  run 1 --output "$file"
  grep -q "error 75: $file: cannot be saved (not a file)" err.txt || fail "a folder in place of $file"
  [ -d "$file/inside" ] || fail "the folder $file is kept"
done

# A full disk: a small file system of its own where one can be mounted, else a limit on
# the size of a file. Either way the write fails, and nothing partial is left; noise is
# what no compression makes small.
mkdir small
if mount -t tmpfs -o size=8k tmpfs small 2>/dev/null; then
  trap 'umount "$work/small"' EXIT
  limit=unlimited
  why='No space left on device'
else
  limit=8
  why='File too large'
fi
for file in run.csv run.sr run.h5; do
  (ulimit -f "$limit" && KESTRIX_SIM_CONFIG=$here/noisy.json "$kestrix" acquire "${waveform[@]}" \
    --set NumSamples=20000 --output "small/$file" >out.txt 2>err.txt)
  status=$?
  [ "$status" = 1 ] || fail "a full disk under small/$file ended with $status"
  grep -q "error 75: small/$file: cannot be saved ($why)" err.txt || fail "the full disk named"
done
[ -z "$(ls -A small)" ] || fail "a full disk left $(ls -A small)"

# Usage: a suffix that names no format, and two files for one table, before any run.
run 2 --output run.txt
grep -q -- '--output run.txt: its suffix names no format; use .csv' err.txt || fail "suffix"
run 2 --output run.sr --csv run.csv
grep -q 'either by --output or by --csv' err.txt || fail "--output with --csv"
run 2 --set IOType=0 --output run.sr
grep -q -- '--output is for a waveform' err.txt || fail "--output for a single point"
# A path that plainly cannot be written is refused before the run.
touch notadir
run 1 --output notadir/run.h5
grep -q 'error 75: notadir/run.h5: cannot be saved' err.txt || fail "a path under a file"
grep -q 'Data transfer' err.txt && fail "the run went ahead of a path that cannot be written"
# Standard output that cannot be written fails the command.
"$kestrix" acquire "${waveform[@]}" >/dev/full 2>err.txt
status=$?
[ "$status" = 1 ] || fail "a table to a full standard output ended with $status"
grep -q 'standard output cannot be written (No space left on device)' err.txt || fail "standard output named"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) of the data files failed" >&2
  exit 1
fi
echo "the data files read back"
