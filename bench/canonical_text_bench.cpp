// SPDX-License-Identifier: MIT
// Comparing a raw value (short ASCII) with a long run of combining marks, as a hostile or
// damaged configuration can hold, is settled by scanning the long text once, without decomposing
// it: its multiple of the floor (two short raw values compared) grows as the marks do, while
// decomposing them, shown for scale, grows with the square of their length.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/bench_table.h"
#include "menu_kit/text/canonical_text.h"

namespace {

using FinderMenuKit::Text::canonicallyEqual;

std::string combiningMarks(int pairs) {
    std::string marks = "a";
    for (int i = 0; i < pairs; ++i)
        marks += "\xCC\x81\xCC\xA3";
    return marks;
}

void rawValueAgainstRawValue(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(canonicallyEqual("openWith", "{file}"));
}

void rawValueAgainstCombiningMarks(benchmark::State& state) {
    const std::string marks = combiningMarks(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(canonicallyEqual("openWith", marks));
        benchmark::DoNotOptimize(canonicallyEqual(marks, "{file}"));
    }
}
void rawValueAgainstManyCombiningMarks(benchmark::State& state) {
    state.SetLabel("20,000 pairs");
    const std::string marks = combiningMarks(20000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(canonicallyEqual("openWith", marks));
        benchmark::DoNotOptimize(canonicallyEqual(marks, "{file}"));
    }
}

const bool kCombiningMarksRow = [] {
    KvBench::addRow({"canonical-marks", "a raw value against 20,000 pairs of combining marks",
                     "two short raw values compared", "linear in the marks"},
                    rawValueAgainstManyCombiningMarks, rawValueAgainstRawValue);
    return true;
}();

BENCHMARK(rawValueAgainstCombiningMarks)->Arg(1000)->Arg(20000);

// For scale: what the comparison would cost if it decomposed the marks.
void decomposeCombiningMarks(benchmark::State& state) {
    const std::string marks = combiningMarks(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(FinderMenuKit::Text::canonicalDecomposition(marks));
}
BENCHMARK(decomposeCombiningMarks)->Arg(1000)->Arg(4000);

}  // namespace
