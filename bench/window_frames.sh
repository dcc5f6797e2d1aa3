#!/bin/bash
# The real game's longest frame through a map load: the title comes in, START GAME is pressed, and the first map
# loads and plays for a few seconds, in a 1024x576 window on a virtual X display of its own (SDL's X11 driver, no
# sound device). The frames are timed inside the game's process by a probe loaded with LD_PRELOAD
# (tests/window/FrameProbe.c, built with the tests): it wraps SDL_RenderPresent and the game thread's nanosleep
# and writes its figures to the file MORVA_FRAME_PROBE_OUT names, a variable the game itself never reads. A
# frame's time is the wall time from one present to the next less the game thread's pacing sleep; the first 60
# frames (start-up) are left out. Prints the number of frames, the longest frame, where it was and how many took
# longer than a frame period, and the most CPU time the game thread spent in one frame (which a busy machine does
# not lengthen, unlike the wall time). Use a Release build:
#
#   bench/window_frames.sh build/morva build/morva_window_probe build/libmorva_frame_probe.so Data_b [SECONDS]
#
# Needs xvfb-run (Debian: xvfb, xauth).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/window_game.sh"
in_virtual_display window_frames "$0" "$@"

morva="$(realpath "$1")"
probe="$(realpath "$2")"
frames="$(realpath "$3")"
data="$(realpath "$4")"
seconds="${5:-8}"

work="$(mktemp -d)"
start_game_in_window window_frames "$morva" "$probe" "$data" LD_PRELOAD="$frames" \
    MORVA_FRAME_PROBE_OUT="$work/frames.txt"
sleep 3                                # the title's logo and menu come in
"$probe" key "$window" Return 150      # START GAME
sleep $((6 + seconds))                 # the title leaves (about 5 s), the first map loads and plays
"$probe" close "$window"
for _ in $(seq 1 100); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
game=""
[[ -s "$work/frames.txt" ]] || { echo "window_frames: the game left no frame figures" >&2; exit 1; }
read -r _ count _ longest _ at _ late _ cpu _ cpuAt <"$work/frames.txt"
echo "window, title to the first map: ${count} frames, longest ${longest} ms (frame ${at}), ${late} over 16.7 ms;" \
    "most CPU in a frame ${cpu} ms (frame ${cpuAt})"
