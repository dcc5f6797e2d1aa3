#!/bin/bash
# Installs what is missing, builds the game (Release), generates Data_b and starts the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build-release" -DCMAKE_BUILD_TYPE=Release -DMORVA_TESTS=OFF -DMORVA_BENCH=OFF
cmake --build "$root/build-release" -j"$(nproc)"
# The game looks for ./Data_b/ in the folder it is started from.
cd "$root"
exec "$root/build-release/morva"
