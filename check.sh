#!/bin/bash
# Installs what is missing, generates Data_b and runs the whole test suite twice: in a build with
# AddressSanitizer, UndefinedBehaviorSanitizer and -Werror, and in the Release build that play.sh makes, the one
# players run (its game code is compiled exactly as play.sh compiles it; only the tests are added).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
jobs="$(nproc)"

"$root/scripts/setup.sh"

# Tests run headless; the real-window test brings its own virtual display, and no test needs a sound card.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

run_suite() {
    local build="$1"
    shift
    echo "== $(basename "$build"): $*"
    cmake -S "$root" -B "$build" "$@"
    cmake --build "$build" -j"$jobs"
    (cd "$build" && ctest --output-on-failure -j"$jobs")
}

# The map loaders read outside input: fuzz each of them for a bounded time on the seed corpus. First, because
# their stand-in platform is the quickest thing to fall behind the real one.
"$root/fuzz/run.sh" 20

run_suite "$root/build-check" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVA_SANITIZE=ON -DMORVA_WERROR=ON \
    -DMORVA_TESTS=ON -DMORVA_BENCH=ON
run_suite "$root/build-release" -DCMAKE_BUILD_TYPE=Release -DMORVA_TESTS=ON -DMORVA_BENCH=OFF
