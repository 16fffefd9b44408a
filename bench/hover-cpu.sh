#!/usr/bin/env bash
# Runs bench/HoverCpu.cpp's program under a fresh Xvfb display:
#   bench/hover-cpu.sh [SECONDS]
# Uses the release build: cmake --preset release && cmake --build --preset release
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/release/bench/hover-cpu
[ -x "$program" ] || { echo "build the release preset first" >&2; exit 1; }
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
# The button's watch, then what a bare 10 ms timer costs in the same program on this machine.
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$program" "${1:-10}"
echo
DISPLAY=":$display" QT_QPA_PLATFORM=xcb HOVER_COMPARE=timer "$program" "${1:-10}"
