#!/bin/bash
# What the real game costs while its window paces idle frames: the title screen with no input, in a 1024x576
# window on a virtual X display of its own (SDL's X11 driver, no sound device). Prints the share of one core the
# process used over a few seconds, once the title has come in. Use a Release build:
#
#   bench/window_cpu.sh build-release/morva build-release/morva_window_probe Data_b [SECONDS]
#
# Needs xvfb-run (Debian: xvfb, xauth); the probe is built with the tests (tests/window/WindowProbe.c).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/window_game.sh"
in_virtual_display window_cpu "$0" "$@"

morva="$(realpath "$1")"
probe="$(realpath "$2")"
data="$(realpath "$3")"
seconds="${4:-5}"

start_game_in_window window_cpu "$morva" "$probe" "$data"
sleep 2 # the title's logo and menu come in

ticks() { awk '{ print $14 + $15 }' "/proc/$game/stat"; }
start="$(ticks)"
sleep "$seconds"
end="$(ticks)"
hz="$(getconf CLK_TCK)"
percent="$(awk -v t=$((end - start)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * t / (hz * s) }')"
echo "window, title, idle: ${percent}% of one core over ${seconds} s"
