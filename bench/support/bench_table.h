// SPDX-License-Identifier: MIT
#pragma once

#include <benchmark/benchmark.h>

#include <string>

// Rows of the benchmark table: each figure is printed beside its floor, measured in the same
// run, as a ratio, because the machine is noisy and only the ratio carries from one to another.
//
// A row names a benchmark by its id (its name with its arguments, "menu/items/1000"). Its floor
// is the benchmark "<id>/floor" or, for a benchmark that times its floor itself, interleaved
// with its subject, the counter "floor_seconds" it reports (per iteration). A row of bytes shows
// a counter of one benchmark beside the same counter of another instead of times.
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

// A row of benchmarks registered by other means (BENCHMARK, RegisterBenchmark with arguments).
// Such a benchmark should compute the statistic "min" (addMinimum), which the table prefers.
void addRow(Row row);
// A row of the counter `counter`, in bytes, of benchmark row.id beside that of floorId.
void addBytesRow(Row row, std::string floorId, std::string counter);
benchmark::internal::Benchmark* addMinimum(benchmark::internal::Benchmark* registered);

// The whole of the shared main, for a program with a main of its own: takes --table=markdown
// (the default), tsv or none out of the arguments, runs the benchmarks with the usual report and
// prints the table. In tsv form standard output holds only the rows, with three more columns
// for scripts: the id, the time and the floor's time in seconds (empty without a floor; for a
// row of bytes, bytes).
int runMain(int argc, char** argv);

}  // namespace KvBench
