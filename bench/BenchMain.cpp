// The one main of the benchmark executable; every other file under bench/ only registers benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
