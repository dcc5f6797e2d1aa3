#!/bin/sh
# Builds the fuzz targets of the map loaders with clang and runs each for a bounded time on the seed corpus.
# Usage: fuzz/run.sh [seconds per target, default 60]. Exits non-zero on the first crash, hang or leak found;
# the input that caused it is left in the build folder (MORVA_FUZZ_BUILD, default build-fuzz beside fuzz/).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-60}
build=${MORVA_FUZZ_BUILD:-$here/../build-fuzz}

cmake -S "$here" -B "$build" -DMORVA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

for target in map_text layer anim; do
    # New inputs go to a scratch folder: the seed corpus in the repository stays as it is.
    scratch="$build/corpus-$target"
    mkdir -p "$scratch"
    echo "fuzz_$target: $seconds s"
    (cd "$build" && "./fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 "$scratch" "$here/corpus/$target" 2>"$build/fuzz_$target.log") || {
        tail -n 40 "$build/fuzz_$target.log"
        exit 1
    }
    grep -E "stat::number_of_executed_units|stat::new_units_added" "$build/fuzz_$target.log" || true
done
