#pragma once

#include <benchmark/benchmark.h>

#include <string>

// Rows of the benchmark table: each figure is printed beside its floor, measured in the same
// run, as a ratio, because the machine is noisy and only the ratio carries from one to another.
// A row is two Google benchmarks, "<id>" and "<id>/floor"; the main of kv_bench_table runs them
// and prints the table after the usual report.
namespace KvBench {

struct Row {
    std::string id;
    std::string what;
    // What the floor measures; a row without a floor gets no ratio.
    std::string floor;
    std::string goal;
    // Operations in one iteration of both benchmarks, when they time batches: the table shows
    // the time of one.
    int operationsPerIteration = 1;
};

using Function = void (*)(benchmark::State&);

// The two registered benchmarks, for settings such as UseManualTime; floor is null without one.
struct Registered {
    benchmark::internal::Benchmark* subject;
    benchmark::internal::Benchmark* floor;
};

// Call at static initialisation, as BENCHMARK does; rows print in the order they were added.
Registered addRow(Row row, Function subject, Function floor = nullptr);

}  // namespace KvBench
