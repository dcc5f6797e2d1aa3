# Sourced by the window benchmarks: the virtual X display, a scratch copy of the data and the game started in it.
# Needs xvfb-run (Debian: xvfb, xauth) and the window probe built with the tests (tests/window/WindowProbe.c).

# Runs the calling script again inside a virtual X display of its own, unless it already is inside one.
# Usage: in_virtual_display NAME "$0" "$@"
in_virtual_display() {
    local name="$1"
    shift
    if [[ "${MORVA_BENCH_DISPLAY:-}" != 1 ]]; then
        command -v xvfb-run >/dev/null || { echo "$name: xvfb-run is missing (xvfb, xauth)" >&2; exit 1; }
        exec env MORVA_BENCH_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
    fi
}

# Starts the game in a scratch folder holding a linked copy of the data without its settings file, with SDL's X11
# driver and no sound device, and waits until its window shows something. Sets `work`, `game` (the process) and
# `window`; the game is killed and the folder removed on exit. A caller that must name files in the folder before
# the game starts makes it first (`work="$(mktemp -d)"`).
# Usage: start_game_in_window NAME MORVA PROBE DATA [VARIABLE=VALUE ...]
start_game_in_window() {
    local name="$1" morva="$2" probe="$3" data="$4"
    shift 4
    work="${work:-$(mktemp -d)}"
    game=""
    trap '[[ -n "$game" ]] && kill -9 "$game" 2>/dev/null; rm -rf "$work"' EXIT
    mkdir "$work/Data_b"
    cp -rs "$data"/. "$work/Data_b/"
    rm -f "$work/Data_b/savedata.sav"
    cd "$work"
    env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$@" "$morva" &
    game=$!
    read -r window _ < <("$probe" find MORVA 30) || { echo "$name: no window" >&2; exit 1; }
    local lit
    for _ in $(seq 1 120); do
        read -r lit _ < <("$probe" shot "$window") || exit 1
        ((lit > 0)) && break
        sleep 0.5
    done
}
