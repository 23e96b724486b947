#!/usr/bin/env bash
# Builds the desktop workbench and starts it on the simulated board; arguments go to the
# workbench ([--driver sim|library|script] [--sim-config FILE] [DOCUMENT]).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target workbench
exec build/default/kestrix-workbench "$@"
