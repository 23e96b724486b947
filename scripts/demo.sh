#!/usr/bin/env bash
# Builds the command-line host and runs the main job on the simulated board: the boards
# it finds, then a block of 400 samples from each of inputs 0 to 3, started by the
# falling edge of the square wave on PFI0, printed as CSV.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target kestrix
build/default/kestrix devices
exec build/default/kestrix acquire --set IOType=1 --set ChannelString=0:3 --set Rate=4000 \
  --set NumSamples=400 --set WaitForTrigger=1
