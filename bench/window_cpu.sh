#!/bin/bash
# What the real game costs while its window paces idle frames: the title screen with no input, in a 1024x576
# window on a virtual X display of its own (SDL's X11 driver, no sound device). Prints the share of one core the
# process used over a few seconds, once the title has come in. Use a Release build:
#
#   bench/window_cpu.sh build-release/morva build-release/morva_window_probe Data_b [SECONDS]
#
# Needs xvfb-run (Debian: xvfb, xauth); the probe is built with the tests (tests/window/WindowProbe.c).
set -euo pipefail

if [[ "${MORVA_WINDOW_CPU_DISPLAY:-}" != 1 ]]; then
    command -v xvfb-run >/dev/null || { echo "window_cpu: xvfb-run is missing (xvfb, xauth)" >&2; exit 1; }
    exec env MORVA_WINDOW_CPU_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

morva="$(realpath "$1")"
probe="$(realpath "$2")"
data="$(realpath "$3")"
seconds="${4:-5}"

work="$(mktemp -d)"
game=""
cleanup() {
    [[ -n "$game" ]] && kill -9 "$game" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/Data_b"
cp -rs "$data"/. "$work/Data_b/"
rm -f "$work/Data_b/savedata.sav"
cd "$work"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$morva" &
game=$!

read -r window _ < <("$probe" find MORVA 30) || { echo "window_cpu: no window" >&2; exit 1; }
for _ in $(seq 1 120); do
    read -r lit _ < <("$probe" shot "$window") || exit 1
    ((lit > 0)) && break
    sleep 0.5
done
sleep 2 # the title's logo and menu come in

ticks() { awk '{ print $14 + $15 }' "/proc/$game/stat"; }
start="$(ticks)"
sleep "$seconds"
end="$(ticks)"
hz="$(getconf CLK_TCK)"
percent="$(awk -v t=$((end - start)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * t / (hz * s) }')"
echo "window, title, idle: ${percent}% of one core over ${seconds} s"
