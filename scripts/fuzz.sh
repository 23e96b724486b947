#!/usr/bin/env bash
# Builds the fuzz targets (preset fuzz: clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each on its corpus for SECONDS (60 unless given)
# or FUZZ_RUNS runs (200000 unless set), whichever ends first. Any crash, leak, timeout
# or sanitizer report fails the script; the input that found it is kept under
# build/fuzz/work/TARGET/artifacts/ and belongs in fuzz/corpus/TARGET/ once it is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
runs=${FUZZ_RUNS:-200000}

scripts/ensure-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target kx_fuzzers

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
work=build/fuzz/work
passed=0
failed=()
for target in build/fuzz/fuzz/fuzz_*; do
  name=${target##*/fuzz_}
  # New inputs go to a corpus of the build's own; the seeds in the tree stay as they are.
  mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
  log=$work/$name/log
  if "$target" -max_total_time="$seconds" -runs="$runs" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/$name/artifacts/" \
      "$work/$name/corpus" "fuzz/corpus/$name" >"$log" 2>&1; then
    done_runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz $name: ${done_runs:-?} runs in at most ${seconds} s, no fault"
    passed=$((passed + 1))
  else
    echo "fuzz $name: FAULT (log: $log)" >&2
    tail -n 40 "$log" >&2
    ls "$work/$name/artifacts" >&2 || true
    failed+=("$name")
  fi
done
echo "fuzz: $passed passed, ${#failed[@]} failed"
if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzz targets that found a fault: ${failed[*]}" >&2
  exit 1
fi
