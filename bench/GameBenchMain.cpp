// The game's benchmarks share one program.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
