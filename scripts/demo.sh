#!/usr/bin/env bash
# Builds the command-line host and runs the example session.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target kestrix
exec build/default/kestrix shell examples/first-steps.kx
