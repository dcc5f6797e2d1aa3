#!/bin/bash
# Installs what is missing, builds everything with AddressSanitizer, UndefinedBehaviorSanitizer and -Werror,
# generates Data_b and runs the whole test suite.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$root/build-check"
jobs="$(nproc)"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVA_SANITIZE=ON -DMORVA_WERROR=ON \
    -DMORVA_TESTS=ON -DMORVA_BENCH=ON
cmake --build "$build" -j"$jobs"

# Tests run headless; the real-window test brings its own virtual display, and no test needs a sound card.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cd "$build"
ctest --output-on-failure -j"$jobs"

# The map loaders read outside input: fuzz each of them for a bounded time on the seed corpus.
"$root/fuzz/run.sh" 20
