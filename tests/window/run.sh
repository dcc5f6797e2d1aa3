#!/bin/bash
# The real game in a real window, on a virtual X display of its own: with the default settings the window is
# captioned "MORVA" and 1024x576, the title shows once it has faded in, and closing the window ends the game
# cleanly with the settings file written.
#
#   tests/window/run.sh MORVA_BINARY PROBE_BINARY DATA_FOLDER [SCREENSHOT.ppm]
#
# Needs xvfb-run (Debian: xvfb, xauth). Prints the screenshot's figures and the CPU the game used on the title.
set -euo pipefail

if [[ "${MORVA_WINDOW_TEST_DISPLAY:-}" != 1 ]]; then
    if ! command -v xvfb-run >/dev/null; then
        echo "window test: xvfb-run is missing (Debian packages xvfb and xauth)" >&2
        exit 1
    fi
    # A display of our own, whatever DISPLAY says: the test must not open windows on a developer's desktop.
    exec env MORVA_WINDOW_TEST_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

morva="$(realpath "$1")"
probe="$(realpath "$2")"
data="$(realpath "$3")"
keep_shot="${4:-}"

work="$(mktemp -d)"
# The game takes its one-copy lock in the runtime folder: a folder of our own, so that a copy of the game left
# running on this machine, or another test holding the lock, cannot turn this one away.
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"
game=""
cleanup() {
    if [[ -n "$game" ]] && kill -0 "$game" 2>/dev/null; then
        kill -9 "$game" 2>/dev/null || true
        wait "$game" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "window test: $*" >&2
    exit 1
}

# The generated data linked file by file, so that the game's settings file lands here and not in the build.
mkdir "$work/Data_b"
cp -rs "$data"/. "$work/Data_b/"
rm -f "$work/Data_b/savedata.sav"

cpu_ticks() { # user + system clock ticks of a process
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# A sanitizer build checks for leaks at exit. SDL keeps a D-Bus connection to the end, and allocations made
# inside system libraries built without frame pointers cannot be told apart from each other; the game's own code
# is leak-checked by the headless tests, which run it all.
export LSAN_OPTIONS="detect_leaks=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

cd "$work"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$morva" &
game=$!

read -r window width height < <("$probe" find MORVA 30) || fail "no window captioned MORVA appeared"
echo "window $window: ${width}x${height}"
[[ "$width" == 1024 && "$height" == 576 ]] || fail "the window is ${width}x${height}, not 1024x576"

# The data loads first (slowly in a sanitizer build); the title then brings its logo in over 24 frames and fades
# its menu in over the next 64. Wait for the first picture, then give the fade-in two seconds.
shot="$work/title.ppm"
lit=0
for _ in $(seq 1 120); do
    read -r lit distinct < <("$probe" shot "$window" "$shot") || fail "the window's contents could not be read"
    (( lit > 0 )) && break
    sleep 0.5
done
(( lit > 0 )) || fail "the window stayed black for a minute"

# Meanwhile the game only paces light title frames, which shows what waiting for the next frame costs.
ticks_before="$(cpu_ticks "$game")"
sleep 2
ticks_after="$(cpu_ticks "$game")"
hz="$(getconf CLK_TCK)"
echo "CPU on the title: $(( (ticks_after - ticks_before) * 100 / (2 * hz) ))% of one core"

read -r lit distinct < <("$probe" shot "$window" "$shot") || fail "the window's contents could not be read"
[[ -n "$keep_shot" ]] && cp "$shot" "$keep_shot"
echo "screenshot: $lit lit pixels, $distinct colours"
# The title shows its logo, two bands and the menu's text on black: far more than a few stray pixels.
(( lit >= 1024 * 576 / 100 )) || fail "the title is blank ($lit lit pixels)"
(( distinct >= 8 )) || fail "the title shows only $distinct colours"

"$probe" close "$window" || fail "the window could not be asked to close"
for _ in $(seq 1 200); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game" 2>/dev/null && fail "the game did not end within 20 seconds of the close request"
status=0
wait "$game" || status=$?
game=""
[[ "$status" == 0 ]] || fail "the game ended with status $status"

[[ -f Data_b/savedata.sav && ! -L Data_b/savedata.sav ]] || fail "savedata.sav was not written"
size="$(stat -c %s Data_b/savedata.sav)"
[[ "$size" == 16 ]] || fail "savedata.sav holds $size bytes, not 16"
echo "savedata.sav written ($size bytes)"
