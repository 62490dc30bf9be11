// SPDX-License-Identifier: MIT
#include "bench/support/bench_table.h"

// Entry point for benchmarks that register themselves during static initialization.
int main(int argc, char** argv) {
    return KvBench::runMain(argc, argv);
}
