#!/usr/bin/env bash
# Builds the control and its hosts three times (normal, with AddressSanitizer and
# UndefinedBehaviorSanitizer, and Release) and runs every test in each build; builds the
# simulated board's and the control's tests with ThreadSanitizer and runs them, since the
# board fills its buffers from a thread of its own; then runs each fuzz target for a
# short budget (KX_FUZZ_SECONDS, 12 s unless set).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh
for preset in default asan tsan release; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
scripts/test-install.sh
scripts/test-comedi.sh
echo "== fuzz"
scripts/fuzz.sh "${KX_FUZZ_SECONDS:-12}"
