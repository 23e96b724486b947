#!/usr/bin/env bash
# Command-line tests of `kestrix devices|acquire|send|log|doc`, by group:
#   run_cli.sh GROUP KESTRIX WORKDIR
# Every command runs on the driver library, which serves the simulated board of
# virtual.json in virtual time (KESTRIX_SIM_CONFIG), so results do not depend on the
# machine's speed. A failed check prints what ran, its exit status and its output.
set -uo pipefail

group=$1
kestrix=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
export KESTRIX_SIM_CONFIG=$here/virtual.json XDG_CONFIG_HOME=$work/config LC_ALL=C
failures=0

# run STATUS ARGS...: runs kestrix, keeps its output in $out and $err, checks the status.
run() {
  local expected=$1
  shift
  "$kestrix" "$@" >out.txt 2>err.txt
  status=$?
  out=$(cat out.txt)
  err=$(cat err.txt)
  if [ "$status" != "$expected" ]; then
    fail "kestrix $* ended with $status, expected $expected"
  fi
}

fail() {
  echo "FAIL: $1" >&2
  echo "--- stdout:" >&2 && cat out.txt >&2
  echo "--- stderr:" >&2 && cat err.txt >&2
  failures=$((failures + 1))
}

# expect TEXT PATTERN WHAT: TEXT must hold the extended regular expression PATTERN.
expect() {
  grep -Eq -- "$2" <<<"$1" || fail "$3: no match for /$2/"
}

# Starts kestrix in the background and sends it SIGINT until it ends, leaving its exit
# status in $status. A signal that comes before kestrix takes Ctrl-C is ignored, as a
# background job of a script ignores it; the next one then stops the operation, which
# in virtual time ends at once. A process that does not end is killed, and fails.
interrupt_when_waiting() {
  "$kestrix" "$@" >out.txt 2>err.txt &
  local pid=$!
  for _ in $(seq 30); do
    sleep 0.3
    kill -INT "$pid" 2>/dev/null || break
  done
  kill -KILL "$pid" 2>/dev/null && fail "kestrix $* did not end on SIGINT"
  wait "$pid"
  status=$?
  out=$(cat out.txt)
  err=$(cat err.txt)
}

waveform=(--set IOType=1 --set ChannelString=0:3 --set Rate=4000 --set NumSamples=40)

devices() {
  run 0 devices
  expect "$out" '^DEVICE +NAME +TYPE +AI +AO +MODES +GAINS +BITS +TRIGGERS +SUPPORTED$' "table header"
  expect "$out" '^1 +PCI-MIO-16E-4 +206 +16 +2 +DIFF,RSE,NRSE +1,2,5,10,20,50,100 +12/12 +digital,analog +yes$' "device 1"
  expect "$out" '^2 +PCI-6713 +263 +0 +8 +- +- +-/12 +none +yes$' "device 2"
  run 0 devices --json
  expect "$out" '"name": "PCI-6713"' "JSON of device 2"
  expect "$out" '"triggers": \[\]' "JSON of a board without triggers"
  run 0 devices --driver "sim:$here/virtual.json"
  expect "$out" 'PCI-MIO-16E-4' "the simulated board chosen by name"
  run 1 devices --driver script
  expect "$err" 'no data-acquisition board answered' "no board"
  KESTRIX_SIM_CONFIG=$work/none.json run 1 devices
  expect "$err" 'error 429: .*none.json' "a configuration that is not there"
  # Real boards: none here (the tests against the kernel's test board run in a virtual
  # machine), and a configuration of the comedi backend is checked like the simulated
  # board's.
  [ -e /dev/comedi0 ] || { run 1 devices --driver comedi
    expect "$err" 'no data-acquisition board answered' "no real board"; }
  echo '{"backend": "comedi", "inputMode": "single"}' >comedi.json
  KESTRIX_SIM_CONFIG=$work/comedi.json run 1 devices
  expect "$err" "error 429: .*comedi.json: inputMode: must be one of diff, rse, nrse" "a wrong setting"
  # A number beyond a double, a key given twice: refused naming the file and the entry.
  echo '{"backend": "sim", "boards": [{"device": 1, "type": 206, "pfi0": {"level": 1e99999}}]}' >big.json
  KESTRIX_SIM_CONFIG=$work/big.json run 1 devices
  expect "$err" 'error 429: .*big.json: boards\[0\]\.pfi0\.level: cannot be read' "a number beyond a double"
  echo '{"backend": "sim", "clock": "virtual", "clock": "real"}' >twice.json
  KESTRIX_SIM_CONFIG=$work/twice.json run 1 devices
  expect "$err" 'error 429: .*twice.json: clock: is given twice' "a key given twice"
  echo '{"backend": "sim", "boards": [{"device": 3, "type": 206}]}' >sim.json
  KESTRIX_SIM_CONFIG=$work/sim.json run 0 devices
  expect "$out" '^3 +PCI-MIO-16E-4' "the simulated board named as the backend"
}

acquire() {
  run 0 acquire --set ChannelString=0:3
  expect "$out" '^CHANNEL +GAIN +VOLTS$' "single-point header"
  expect "$out" '^3 +1 +-1.25$' "the DC input"
  expect "$err" 'Data acqusition sucessful' "status line"
  run 0 acquire "${waveform[@]}"
  expect "$out" '^time,ch0,ch1,ch2,ch3$' "CSV header"
  [ "$(wc -l <out.txt)" = 41 ] || fail "40 rows and a header"
  expect "$out" '^0\.001,[^,]+,[^,]+,[^,]+,-1\.25$' "time of the fifth row: 4 channels at 4000/s"
  expect "$err" 'Data transfer sucessful' "status line"
  run 0 acquire "${waveform[@]}" --set WaitForTrigger=1 --csv block.csv
  [ -z "$out" ] || fail "--csv leaves standard output empty"
  expect "$(cat block.csv)" '^time,ch0,ch1,ch2,ch3$' "CSV file"
  [ "$(ls)" = "$(printf 'block.csv\nerr.txt\nout.txt')" ] || fail "only the table is left: $(ls)"
  # A failed read is the operation's failure, told on the status line and, with
  # ShowErrors, by the driver's error report.
  KESTRIX_SIM_CONFIG=$here/faulty.json run 1 acquire --set ChannelString=0:2 --set ShowErrors=1
  expect "$err" 'AI_VRead: status -10403' "the driver's error report"
  expect "$err" 'Data acqusition error' "status line of a failed read"
}

send() {
  run 0 send --set ChannelString=0:1 --volts 1.5,-2
  expect "$err" 'Data transfer sucessful' "single-point send"
  run 2 send --set ChannelString=0:1 --volts 1.5
  expect "$err" 'give one per channel' "voltages for each channel"
  run 0 send --set IOType=1 --set ChannelString=0 --set Rate=1000 --set NumSamples=100 \
    --set NumIterations=3 --wave sine:10:2.5
  expect "$err" 'Data transfer sucessful' "waveform from --wave"
  printf 'time,ch0,ch1\n0,1,2\n0.001,1.5,-2\n' >wave.csv
  run 0 send --set IOType=1 --csv wave.csv --column ch1
  expect "$err" 'Data transfer sucessful' "waveform from a CSV column"
  run 1 send --set IOType=1 --csv wave.csv --column ch7
  expect "$err" 'error 9: wave.csv: the table has no column ch7' "a missing column"
  printf 'v\n1\nx\n' >bad.csv
  run 1 send --set IOType=1 --csv bad.csv
  expect "$err" 'bad.csv:3: column 1 holds no number' "a field that is no number"
  printf '\xEF\xBB\xBFtime,ch0\n0,1\n0.001,2\n' >bom.csv
  run 0 send --set IOType=1 --csv bom.csv --column time
  expect "$err" 'Data transfer sucessful' "a byte-order mark before the header is passed over"
  mkfifo fifo.csv
  for source in fifo.csv /dev/zero; do
    run 1 send --set IOType=1 --csv "$source"
    expect "$err" "error 75: $source: not a file" "a source that is no file ($source)"
  done
  # A sparse file larger than the machine's memory, where the file system allows one.
  if truncate -s 4T huge.csv 2>/dev/null; then
    run 1 send --set IOType=1 --csv huge.csv
    expect "$err" 'error 7: huge.csv: is too large to read' "a file larger than memory"
  fi
  rm -f huge.csv
  # Memory that runs out is told as error 7, wherever it runs out (a sanitizer's runtime
  # needs more address space than the limit leaves).
  # grep reads all of ldd's output: one that quit at the first match could end ldd with
  # SIGPIPE, which pipefail would take for no match.
  if ! ldd "$kestrix" | grep 'libasan\|libtsan' >/dev/null; then
    (ulimit -v 300000 && exec "$kestrix" send --set IOType=1 --set ChannelString=0 \
      --set NumSamples=50000000 --wave sine:1:1) >out.txt 2>err.txt
    [ $? = 1 ] || fail "memory that runs out fails the command"
    expect "$(cat err.txt)" '^kestrix send: error 7: Out of memory$' "memory that runs out"
  fi
  run 2 send --set IOType=1
  expect "$err" 'add --wave' "a waveform needs its samples"
  run 2 send --set IOType=1 --wave sine:ten:1
  expect "$err" "'ten' is no number; write sine\|square\|triangle" "a bad wave"
}

log() {
  run 0 log --every 0.01 --count 3 --set ChannelString=2:3
  expect "$out" '^time,ch2,ch3$' "log header"
  [ "$(grep -Ec '^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}Z,[^,]+,-1\.25$' out.txt)" = 3 ] ||
    fail "three rows with ISO 8601 times"
  interrupt_when_waiting log --every 0.05 --set ChannelString=3
  [ "$status" = 130 ] || fail "Ctrl-C ends a log with 130, not $status"
  expect "$out" '^time,ch3$' "log header before Ctrl-C"
  [ "$(grep -Evc '^(time,ch3|[0-9T:.Z-]+,-1\.25)$' out.txt)" = 0 ] || fail "only whole rows"
  run 2 log --every soon
  expect "$err" '--every soon is no time' "a bad interval"
  for every in 1e10 86400.5 inf; do
    run 2 log --every "$every" --count 1
    expect "$err" "--every $every is (more than a day|no time)" "an interval of $every"
  done
  for count in 0 1000000001 -5; do
    run 2 log --every 0.01 --count "$count"
    expect "$err" '--count must be from 1 to 1000000000' "a count of $count"
  done
}

doc() {
  run 0 acquire --set Rate=2000 --set ChannelString=0:1 --save bench.kxd
  run 0 doc show bench.kxd
  expect "$out" '^AnalogIO1 \{' "control and class"
  expect "$out" '^  Rate = R8 2000$' "a saved entry"
  run 0 doc set bench.kxd NumSamples=20 IOType=1
  run 0 doc show bench.kxd
  expect "$out" '^  NumSamples = I4 20$' "an entry set through the control"
  run 0 acquire --doc bench.kxd
  [ "$(wc -l <out.txt)" = 21 ] || fail "the document's 20 samples and a header"
  expect "$out" '^time,ch0,ch1$' "the document's channels"
  # A value the setter does not take as given is refused, and the document keeps its own.
  cp bench.kxd kept.kxd
  run 2 doc set bench.kxd NumSamples=0
  expect "$err" '^kestrix doc set: NumSamples did not take 0; it holds I4 20$' "a value the setter refuses"
  cmp -s bench.kxd kept.kxd || fail "a refused value leaves the document as it was"
  # Eight `doc set` at once each keep their change, and what the document holds beside
  # this control's settings (another host's member, another class's control) stays.
  run 0 acquire --save many.kxd
  python3 - many.kxd <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
doc["author"] = {"host": "another", "tags": [1, 2]}
doc["controls"].append({"name": "Chart1", "class": "{12345678-0000-0000-0000-000000000000}",
                        "entries": [{"name": "Color", "type": "I4", "value": 7, "note": "red"}],
                        "layout": {"x": 3}})
json.dump(doc, open(sys.argv[1], "w"))
PY
  local sets=(Rate=2500 NumSamples=77 NumIterations=9 TriggerLevel=1.5 WaitForTrigger=1
    TriggerType=1 TriggerSource=1 TriggerEdge=1)
  for s in "${sets[@]}"; do "$kestrix" doc set many.kxd "$s" 2>>err-many.txt & done
  wait
  [ ! -s err-many.txt ] || fail "doc set at once: $(cat err-many.txt)"
  run 0 doc show many.kxd
  for expected in 'Rate = R8 2500' 'NumSamples = I4 77' 'NumIterations = I4 9' \
    'TriggerLevel = R8 1.5' 'WaitForTrigger = I2 1' 'TriggerType = I2 1' 'TriggerSource = I4 1' \
    'TriggerEdge = I4 1'; do
    expect "$out" "^  $expected\$" "a change of eight at once ($expected)"
  done
  python3 - many.kxd <<'PY' || fail "what the document held beside the control is kept"
import json, sys
doc = json.load(open(sys.argv[1]))
assert doc["author"] == {"host": "another", "tags": [1, 2]}, doc
chart = [c for c in doc["controls"] if c["name"] == "Chart1"][0]
assert chart["layout"] == {"x": 3} and chart["entries"][0]["note"] == "red", chart
PY
  run 1 doc show missing.kxd
  expect "$err" '^kestrix doc show: error 53: missing.kxd: File not found$' "a missing document"
  run 1 acquire --doc missing.kxd
  expect "$err" 'error 53: missing.kxd' "acquire from a missing document"
  printf '{"format": "KestrixDAQ document", "version": 1, "controls": [' >damaged.kxd
  run 1 doc show damaged.kxd
  expect "$err" 'error 31037: damaged.kxd: ' "a damaged document"
  cp damaged.kxd before.kxd
  run 1 doc set damaged.kxd Rate=5
  cmp -s damaged.kxd before.kxd || fail "a damaged document is left as it was"
}

usage() {
  run 2 acquire --bogus
  expect "$err" "Type 'kestrix acquire --help'" "what to type instead"
  run 2 acquire --set Rat=5
  expect "$err" 'Rat is no property that can be set; these can: ActiveDevice' "unknown property"
  run 2 acquire --set Rate
  expect "$err" 'write NAME=VALUE' "no assignment"
  run 2 acquire --set IOFunction=1
  expect "$err" 'use kestrix acquire or kestrix send' "the command chooses the direction"
  run 2 acquire --driver floppy
  expect "$err" 'names no driver' "unknown driver"
  run 2 doc
  expect "$err" "Type 'kestrix doc --help'" "doc without a subcommand"
  run 2 log
  expect "$err" 'every is required' "log without --every"
  run 0 acquire --help
  expect "$out" 'Examples:' "help with examples"
  for command in devices send log doc "doc show" "doc set"; do
    run 0 $command --help
    expect "$out" 'Examples:' "$command --help"
  done
  run 2 acquire --set Rate=fast --set ChannelString=0
  expect "$err" 'Rate did not take fast; it holds R8 10000$' "a value the setter refuses"
  [ -z "$out" ] || fail "no readings after a refused setting"
}

files() {
  mkdir locked && touch notadir
  [ "$(id -u)" != 0 ] && chmod 555 locked
  for target in notadir/block.csv /proc/block.csv; do
    run 1 acquire "${waveform[@]}" --csv "$target"
    expect "$err" "error 75: $target: cannot" "an output path that cannot be written"
    run 1 acquire --save "$target"
    expect "$err" "error 75: $target: cannot" "a document path that cannot be written"
  done
  if [ "$(id -u)" != 0 ]; then
    run 1 acquire "${waveform[@]}" --csv locked/block.csv
    expect "$err" "error 75: locked/block.csv" "a read-only directory"
  fi
  [ -z "$(ls -A locked)" ] || fail "no partial file in a read-only directory: $(ls -A locked)"
  [ "$(ls)" = "$(printf 'err.txt\nlocked\nnotadir\nout.txt')" ] || fail "no partial file: $(ls)"
  # A target that is no file is refused before the run, not after it.
  mkdir folder.csv && mkfifo pipe.csv
  for target in folder.csv pipe.csv; do
    run 1 acquire "${waveform[@]}" --csv "$target"
    expect "$err" "error 75: $target: cannot be saved \(not a file\)" "a $target in place of the table"
    grep -q 'Data transfer' err.txt && fail "no acquisition for a $target that cannot take it"
  done
  rmdir folder.csv && rm pipe.csv
  # A script that cannot be read has not run: the shell fails.
  mkdir script.kx
  run 1 shell script.kx
  expect "$err" '^kestrix shell: script.kx cannot be read \(Is a directory\)$' "a script that is a folder"
  rmdir script.kx
}

# The progress line is drawn only on a terminal: `script` gives kestrix one.
progress() {
  local triggered=(acquire --set IOType=1 --set ChannelString=0:3 --set WaitForTrigger=1
    --set NumSamples=2000 --csv block.csv)
  run 0 "${triggered[@]}"
  grep -q $'\r' err.txt && fail "no progress line without a terminal"
  if command -v script >/dev/null; then
    script -qec "$(printf '%q ' "$kestrix" "${triggered[@]}")" /dev/null </dev/null >out.txt 2>&1
    out=$(tr '\r' '\n' <out.txt)
    expect "$out" '^Waiting for digital trigger at PFI0  [0-9]+\.[0-9] s$' "the trigger wait"
    expect "$out" '^\[#+\.*\] [0-9]+%  [0-9]+\.[0-9] s' "the bar of the samples"
    expect "$out" 'kestrix acquire: Data transfer sucessful' "the status line after it"
  fi
}

cancel() {
  # PFI0 is silent on this board: the trigger never comes.
  KESTRIX_SIM_CONFIG=$here/silent.json interrupt_when_waiting acquire "${waveform[@]}" \
    --set WaitForTrigger=1 --csv never.csv
  [ "$status" = 130 ] || fail "a cancelled trigger wait ends with 130, not $status"
  expect "$err" 'Data transfer aborted' "status line of a cancelled wait"
  [ ! -e never.csv ] || fail "a cancelled acquisition writes no table"
  interrupt_when_waiting send --set IOType=1 --set ChannelString=0 --set NumIterations=1000000 \
    --wave square:100:1
  [ "$status" = 130 ] || fail "a cancelled generation ends with 130, not $status"
  expect "$err" 'kestrix send: Data transfer aborted' "status line of a cancelled generation"
}

# A board call that fails makes the command fail and leaves no data, whatever the
# status line says.
faults() {
  run 1 acquire --set IOType=1 --set ChannelString=0 --set Rate=0.001 --set NumSamples=4
  expect "$err" '^kestrix acquire: DAQ_[A-Za-z]+ failed with status -10[0-9]+$' "the failed call"
  expect "$err" '^DAQ_[A-Za-z]+: status -10[0-9]+: ' "the driver's message"
  [ -z "$out" ] || fail "no table of a failed acquisition"
  run 1 acquire --set IOType=1 --set ChannelString=0 --set Rate=0.001 --set NumSamples=4 \
    --csv failed.csv
  [ ! -e failed.csv ] || fail "no file of a failed acquisition"
  for device in "ChannelString=16" "ActiveDevice=2"; do
    run 1 acquire --set "$device"
    expect "$err" 'AI_VRead failed with status -10403' "a failed reading ($device)"
    [ -z "$out" ] || fail "no readings of a failed acquisition ($device)"
  done
  sed 's/"boards"/"faults": [{"operation": "WFM_Check", "status": -10608}], "boards"/' \
    "$here/virtual.json" >wfm-fault.json
  KESTRIX_SIM_CONFIG=$work/wfm-fault.json run 1 send --set IOType=1 --set ChannelString=0 \
    --set Rate=1000 --set NumSamples=10 --wave sine:1:1
  expect "$err" 'kestrix send: WFM_Check failed with status -10608' "a failed generation"
  expect "$err" 'WFM_Check: status -10608: ' "the driver's message of a generation"
  run 1 log --every 0.01 --count 2 --set ChannelString=16
  [ "$out" = "time,ch16" ] || fail "a failed reading leaves no row"
  expect "$err" 'kestrix log: AI_VRead failed with status -10403' "a failed reading of a log"
}

# with_fault OPERATION STATUS [AFTER]: a configuration of virtual.json whose OPERATION fails
# with STATUS after AFTER calls that succeed, in $fault.
with_fault() {
  fault=$work/fault-$1.json
  sed "s/\"boards\"/\"faults\": [{\"operation\": \"$1\", \"status\": $2, \"after\": ${3:-0}}], \"boards\"/" \
    "$here/virtual.json" >"$fault"
}

# One table of the ways a run fails, is refused or is stopped. Each ends with its exit
# status, no data on standard output, no file written and, for a refusal, no run; the
# control's own error box (ShowErrors) is off, so only the verdict tells of a failure.
verdict() {
  local scan=(--set IOType=1 --set ChannelString=0:1 --set Rate=1000 --set NumSamples=400)
  local one=(--set IOType=1 --set ChannelString=0 --set Rate=1000 --set NumSamples=400)
  local wave=(--set IOType=1 --set ChannelString=0 --set Rate=1000 --set NumSamples=50 --wave sine:10:2)
  # A fault at each board call of a scan, a one-channel acquisition and a generation.
  local faults=("DAQ_Rate acquire ${scan[*]}" "SCAN_Setup acquire ${scan[*]}"
    "SCAN_Start acquire ${scan[*]}" "DAQ_Check:2 acquire ${scan[*]}"
    "SCAN_Demux acquire ${scan[*]}" "DAQ_VScale acquire ${scan[*]}"
    "DAQ_Start acquire ${one[*]}" "DAQ_Check:1 acquire ${one[*]}" "DAQ_VScale acquire ${one[*]}"
    "AI_VRead acquire --set ChannelString=0:1"
    "WFM_Scale send ${wave[*]}" "WFM_Load send ${wave[*]}" "WFM_Rate send ${wave[*]}"
    "WFM_ClockRate send ${wave[*]}" "WFM_Group_Control send ${wave[*]}"
    "WFM_Check send ${wave[*]}" "AO_VWrite send --set ChannelString=0 --volts 2")
  for row in "${faults[@]}"; do
    read -r call command <<<"$row"
    with_fault "${call%%:*}" -10999 "$( [ "${call#*:}" != "$call" ] && echo "${call#*:}" || echo 0)"
    rm -f run.csv
    local file=()
    [[ $command == acquire*IOType=1* ]] && file=(--csv run.csv)
    # shellcheck disable=SC2086
    KESTRIX_SIM_CONFIG=$fault run 1 $command --set ShowErrors=0 "${file[@]}"
    expect "$err" "kestrix (acquire|send): ${call%%:*} failed with status -10999$" "the failed call ($row)"
    expect "$err" "${call%%:*}: status -10999: " "the driver's message ($row)"
    [ -z "$out" ] || fail "no data of a failed run ($row)"
    [ ! -e run.csv ] || fail "no file of a failed run ($row)"
  done

  # Refused before any run: a setting the control does not take, an operation the board
  # cannot do, an option the operation cannot use, files that would lose the data.
  printf '{"clock": "virtual", "boards": [{"device": 1, "type": 206}, {"device": 2, "type": 13}]}' \
    >no-outputs.json
  mkdir -p sticky && chmod 1777 sticky
  ln -sf "$work/victim.csv" sticky/run.csv && chown -h nobody sticky/run.csv 2>/dev/null
  printf 'v\n1\n1e400\n' >huge.csv
  local refusals=(
    "2|IOType did not take waveform; it holds I4 0|acquire --set IOType=waveform"
    "2|ActiveDevice did not take 3; it holds I2 1|acquire --set ActiveDevice=3"
    "2|Rate did not take 0; it holds R8 10000|acquire ${scan[*]/Rate=1000/Rate=0}"
    "2|Rate did not take 1k; it holds R8 10000|acquire --set IOType=1 --set Rate=1k"
    "2|device 2 \(PC-LPM-16\) has no analog outputs: it cannot send|send --set ActiveDevice=2 --volts 1 --driver sim:no-outputs.json"
    "2|--csv is for a waveform|acquire --csv run.csv"
    "2|--save ./run.csv names the file of the waveform|acquire ${scan[*]} --csv run.csv --save ./run.csv"
    "2|--save wave.csv names the file of the samples|send --set IOType=1 --csv wave.csv --save wave.csv"
    "2|sample 1 of the waveform, 20 V, is outside the outputs' range|send ${wave[*]/sine:10:2/square:10:20}"
    "1|error 6: huge.csv:3: column 1 holds 1e400: too large a number|send --set IOType=1 --csv huge.csv"
    "1|error 75: nodir/run.h5: cannot be saved \(No such file or directory\)|acquire ${scan[*]} --output nodir/run.h5"
    "1|error 75: nodir/bench.kxd: cannot be saved|acquire --save nodir/bench.kxd")
  [ "$(id -u)" = 0 ] && refusals+=("1|sticky/run.csv: cannot be saved \(.*not followed\)|acquire ${scan[*]} --csv sticky/run.csv")
  printf 'time,ch0\n0,1\n' >wave.csv
  run 0 acquire --save elsewhere.kxd
  python3 - elsewhere.kxd <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
doc["controls"][0]["entries"].insert(0, {"name": "ActiveDevice", "type": "I2", "value": 3})
json.dump(doc, open(sys.argv[1], "w"))
PY
  refusals+=("2|the document's device 3 did not answer the device query|acquire --doc elsewhere.kxd")
  run 0 acquire --save kept.kxd
  refusals+=("2|the waveform's file kept.kxd is the document of --doc|acquire --doc kept.kxd ${scan[*]} --csv kept.kxd")
  for row in "${refusals[@]}"; do
    IFS='|' read -r status message command <<<"$row"
    rm -f run.csv
    # shellcheck disable=SC2086
    run "$status" $command
    expect "$err" "$message" "the refusal ($command)"
    [ -z "$out" ] || fail "no data after a refusal ($command)"
    grep -q 'Data ' err.txt && fail "no run after a refusal ($command)"
    [ ! -e run.csv ] && [ ! -e nodir ] && [ ! -e victim.csv ] || fail "no file after a refusal ($command)"
  done
  cmp -s wave.csv <(printf 'time,ch0\n0,1\n') || fail "the samples' file is kept"
  grep -q '"format": "KestrixDAQ document"' kept.kxd || fail "the document is kept"

  # Told before the run: a trigger level that the first channel cannot reach at gain 1.
  run 0 acquire "${scan[@]}" --set WaitForTrigger=1 --set TriggerType=1 --set TriggerSource=1 \
    --set TriggerLevel=7
  expect "$(head -1 err.txt)" '^kestrix acquire: warning: the trigger level 7 V is beyond the range of channel 0 at gain 1 \(-5 V to \+5 V\)' "an unreachable trigger level"

  # Stopped by Ctrl-C: status 130 and no file (the cancel group covers the wait).
  rm -f run.csv
  KESTRIX_SIM_CONFIG=$here/silent.json interrupt_when_waiting acquire "${scan[@]}" \
    --set WaitForTrigger=1 --csv run.csv
  [ "$status" = 130 ] || fail "a stopped run ends with 130, not $status"
  [ ! -e run.csv ] || fail "no file of a stopped run"
}

# A channel string that gives no channel is the user's mistake, for every command.
channels() {
  for channels in '0;3' '1 2' 'nan' '0:3,0:3'; do
    for command in "acquire --set IOType=1" "acquire" "send --volts 1" "log --every 0.01 --count 1"; do
      # shellcheck disable=SC2086
      run 2 $command --set "ChannelString=$channels"
      expect "$err" "ChannelString \"$channels\" gives no channel" "$command, ChannelString=$channels"
      [ -z "$out" ] || fail "no output for ChannelString=$channels"
    done
  done
}

# What cannot be written to standard output makes the command fail; a reader that
# left ends it at once, with the status of SIGPIPE.
output() {
  local commands=("devices" "--help" "acquire ${waveform[*]}" "log --every 0.01 --count 2")
  for command in "${commands[@]}"; do
    # shellcheck disable=SC2086
    "$kestrix" $command >/dev/full 2>err.txt
    status=$?
    [ "$status" = 1 ] || fail "kestrix $command >/dev/full ended with $status, expected 1"
    [ "$(grep -c 'standard output cannot be written (No space left on device)' err.txt)" = 1 ] ||
      fail "kestrix $command >/dev/full says once what failed"
  done
  echo "get Rate" | "$kestrix" shell >/dev/full 2>err.txt
  status=$?
  [ "$status" = 1 ] || fail "kestrix shell >/dev/full ended with $status, expected 1"
  (
    trap '' PIPE
    "$kestrix" log --every 0.01 --count 300 2>err.txt | head -1 >out.txt
    exit "${PIPESTATUS[0]}"
  )
  status=$?
  [ "$status" = 141 ] || fail "a log into a closed pipe ended with $status, expected 141"
  [ ! -s err.txt ] || fail "a closed pipe ends the log without a word: $(cat err.txt)"
}

"$group"
if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) of $group failed" >&2
  exit 1
fi
