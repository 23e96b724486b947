#!/usr/bin/env bash
# Takes docs/pulseview.png: a sigrok session written by `kestrix acquire --output` on the
# simulated board in virtual time, opened in PulseView under Xvfb.
#   scripts/pulseview-picture.sh BUILD_DIR
# Needs the Debian packages pulseview and xvfb; not part of the tests.
set -euo pipefail

build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
trap 'kill "${viewer:-}" "${server:-}" 2>/dev/null || true; wait; rm -rf "$work"' EXIT

cd "$work"
mkdir fb
KESTRIX_SIM_CONFIG=$root/tests/cli/virtual.json XDG_CONFIG_HOME=$work/config \
  "$build/kestrix" acquire --set IOType=1 --set ChannelString=0:3 --set Rate=4000 \
  --set NumSamples=1000 --output run.sr
Xvfb "$display" -screen 0 1280x720x24 -fbdir "$work/fb" -nolisten tcp &
server=$!
sleep 1
DISPLAY=$display HOME=$work pulseview -i run.sr >pulseview.log 2>&1 &
viewer=$!
sleep 6
# PulseView's window takes the top left 1000 x 720 pixels of the screen.
/usr/bin/python3 "$root/scripts/xwd_to_png.py" fb/Xvfb_screen0 "$root/docs/pulseview.png" 0 0 1000 720
echo "wrote $root/docs/pulseview.png"
