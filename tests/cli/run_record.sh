#!/usr/bin/env bash
# `kestrix record`, its files read back by clients nobody here wrote (h5py, sigrok-cli,
# plain parsing), and its faults: an overrun, a failed call of each double-buffering
# operation, a full disk, SIGTERM, SIGKILL and Ctrl-C in the middle of a recording.
#   run_record.sh KESTRIX WORKDIR
# Exits 77 (skipped) without sigrok-cli or h5py.
set -uo pipefail

kestrix=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3  # Debian's own, with its h5py
command -v sigrok-cli >/dev/null || { echo "SKIP: sigrok-cli is not installed"; exit 77; }
"$python" -c "import h5py" 2>/dev/null || { echo "SKIP: h5py is not installed"; exit 77; }
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
export KESTRIX_SIM_CONFIG=$here/virtual.json XDG_CONFIG_HOME=$work/config LC_ALL=C
failures=0

fail() {
  echo "FAIL: $1" >&2
  [ -f err.txt ] && echo "--- stderr:" >&2 && cat err.txt >&2
  failures=$((failures + 1))
}

# run STATUS ARGS...: kestrix record ARGS, its status checked.
settings=(--set ChannelString=0:3 --set Rate=4000)
run() {
  local expected=$1
  shift
  "$kestrix" record "$@" >out.txt 2>err.txt
  status=$?
  [ "$status" = "$expected" ] || fail "kestrix record $* ended with $status, expected $expected"
}

count() { "$python" "$here/check_recording.py" count "$1"; }

# kept FILE: the file holds as many samples as the message says were kept.
kept() {
  local said held
  said=$(grep -Eo '[0-9]+ samples per channel' err.txt | grep -Eo '^[0-9]+')
  held=$(count "$1") || { fail "$1 is not whole: $held"; return; }
  [ -n "$said" ] && [ "$said" = "$held" ] || fail "$1 holds $held samples, the message says '$said'"
}

# The same samples as a block acquisition: the CSV byte for byte, the others through
# the block run's files (h5py against the block's .h5, sigrok-cli's WAV against the CSV).
"$kestrix" acquire "${settings[@]}" --set IOType=1 --set NumSamples=1000 >block.csv 2>err.txt
"$kestrix" acquire "${settings[@]}" --set IOType=1 --set NumSamples=1000 --output block.h5 \
  2>err.txt
for file in run.csv run.h5 run.sr; do
  run 0 "${settings[@]}" --samples 1000 --output $file
  grep -q "$file: recorded: 1000 samples per channel (1 s) kept" err.txt || fail "$file: message"
  [ "$(count $file)" = 1000 ] || fail "$file holds $(count $file) samples, not 1000"
done
cmp -s run.csv block.csv || fail "the recording's CSV is not the block acquisition's"
"$python" "$here/check_recording.py" same run.h5 block.h5 || fail "the HDF5 recording"
sigrok-cli -i run.sr -O wav -o run.wav 2>err.txt || fail "sigrok-cli -O wav"
"$python" "$here/check_formats.py" wav block.csv run.wav || fail "the session's values"

# A duration is samples per channel: 0.26 s x 4000 / 4 channels. Several chunks of a
# session: sigrok-cli counts them all.
run 0 "${settings[@]}" --duration 0.26 --output short.csv
[ "$(count short.csv)" = 260 ] || fail "a duration of 0.26 s held $(count short.csv) samples"
run 0 --set ChannelString=0:1 --set Rate=1000000 --samples 600000 --output long.sr
[ "$(count long.sr)" = 600000 ] || fail "three chunks held $(count long.sr) samples"

# The name is the user's: kept unless --replace, and then replaced.
echo old >old.csv
run 2 "${settings[@]}" --samples 10 --output old.csv
[ "$(cat old.csv)" = old ] || fail "an existing file was touched"
run 0 "${settings[@]}" --samples 10 --output old.csv --replace
[ "$(count old.csv)" = 10 ] || fail "--replace did not replace the file"
run 2 "${settings[@]}" --output neither.csv
run 2 "${settings[@]}" --samples 5 --duration 1 --output both.csv
run 2 "${settings[@]}" --samples 5 --output run.txt
[ ! -e neither.csv ] && [ ! -e both.csv ] || fail "a usage error made a file"

# An overrun (a board that gains on its reader): not good, the halves before kept.
for file in over.csv over.h5 over.sr; do
  KESTRIX_SIM_CONFIG=$here/ring_overrun.json run 1 --set ChannelString=0:1 --set Rate=20000 \
    --samples 100000 --output $file
  grep -q "overrun" err.txt || fail "$file: the overrun is not named"
  kept $file
done

# A failed call of each double-buffering operation, on its first or a later call.
for fault in DAQ_Ring_Config:0 DAQ_Ring_Check:5 DAQ_Ring_Transfer:3; do
  op=${fault%%:*}
  sed -e "s/\"AI_VRead\"/\"$op\"/" -e "s/\"after\": 1/\"after\": ${fault##*:}/" \
    "$here/faulty.json" >fault.json
  for file in fault.csv fault.h5 fault.sr; do
    rm -f $file
    KESTRIX_SIM_CONFIG=$work/fault.json run 1 "${settings[@]}" --samples 5000 --output $file
    grep -q "$op failed with status -10403" err.txt || fail "$op: not named"
    if [ "${fault##*:}" = 0 ]; then
      [ ! -e $file ] || fail "$op failed at once and $file was left"
      grep -q ": 0 samples per channel" err.txt || fail "$op: the samples kept"
    else
      kept $file
    fi
  done
done

# A full disk (a small file-size limit): the blocks before are whole.
for file in full.csv full.h5 full.sr; do
  (ulimit -f 3000 && "$kestrix" record --set ChannelString=0:3 --set Rate=400000 \
    --samples 2000000 --output $file >out.txt 2>err.txt)
  status=$?
  [ "$status" = 1 ] || fail "a full disk under $file ended with $status"
  grep -q "File too large" err.txt || fail "$file: the full disk is not named"
  kept $file
done

# Signals in the middle of a real-time recording: SIGTERM and Ctrl-C end the file whole
# (143, 130), SIGKILL leaves what was written before; h5py reads the file as it grows.
export KESTRIX_SIM_CONFIG=$here/realtime.json
for signal in TERM INT KILL; do
  for file in sig$signal.csv sig$signal.h5 sig$signal.sr; do
    "$kestrix" record --set ChannelString=0:1 --set Rate=20000 --duration 60 \
      --output $file >out.txt 2>err.txt &
    pid=$!
    [ $file = sigTERM.h5 ] && { "$python" "$here/check_recording.py" grows $file >/dev/null ||
      fail "h5py did not see $file grow"; }
    # The signal comes once the first blocks are on disk (and past a sync), however slowly
    # a loaded machine starts the recording.
    for _ in $(seq 300); do
      [ "$(stat -c %s $file 2>/dev/null || echo 0)" -ge 65536 ] && break
      sleep 0.1
    done
    sleep 1.5
    kill -$signal $pid
    { wait $pid; } 2>/dev/null
    status=$?
    case $signal in
      TERM) [ $status = 143 ] || fail "SIGTERM: $file ended with $status" ;;
      INT) [ $status = 130 ] || fail "Ctrl-C: $file ended with $status" ;;
      KILL) [ $status = 137 ] || fail "SIGKILL: $file ended with $status" ;;
    esac
    if [ $signal = KILL ]; then
      [ $file = sigKILL.h5 ] && h5clear -s $file
      held=$(count $file) || fail "after SIGKILL $file is not whole: $held"
      [ "${held:-0}" -gt 0 ] || fail "after SIGKILL $file holds no sample"
    else
      grep -q "stopped: " err.txt || fail "$file: the stop is not told"
      kept $file
    fi
  done
done

[ $failures = 0 ] || { echo "$failures check(s) of kestrix record failed"; exit 1; }
echo "kestrix record: all checks passed"
