// SPDX-License-Identifier: MIT
// Canonical comparison of a path that is nearly all combining marks, at 1 KB to 64 KB, paired in
// each row with its floor measured in the same run: one UTF-8 decoding pass over the same text
// (`floor_seconds`, `ratio`). The ratio stays flat as the text grows when the cost is n log n at
// worst; utf8proc's own normal form (`utf8procMap`), whose ordering of marks is quadratic, is
// measured beside it up to 16 KB for comparison.
#include <benchmark/benchmark.h>
#include <utf8proc.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <tuple>

#include "bench/support/bench_table.h"
#include "menu_kit/text/canonical_text.h"

namespace {

using Clock = std::chrono::steady_clock;

// "/a" and marks of three classes, interleaved, to `bytes` bytes.
std::string marksText(std::size_t bytes) {
    std::string text = "/a";
    while (text.size() + 6 <= bytes)
        text += "\xCC\x81\xCC\xA3\xCC\x9B";
    return text;
}

// The same marks, already in canonical order: equal to marksText, but not byte for byte.
std::string sortedMarksText(std::size_t bytes) {
    const std::size_t triples = (marksText(bytes).size() - 2) / 6;
    std::string text = "/a";
    for (const char* mark : {"\xCC\x9B", "\xCC\xA3", "\xCC\x81"}) {
        for (std::size_t i = 0; i < triples; ++i)
            text += mark;
    }
    return text;
}

template <class Work>
void besideDecodingFloor(benchmark::State& state, const std::string& text, Work work) {
    Clock::duration workTime{};
    Clock::duration floorTime{};
    for (auto _ : state) {
        const auto floorStart = Clock::now();
        benchmark::DoNotOptimize(FinderMenuKit::Text::isValidUTF8(text));
        const auto workStart = Clock::now();
        work();
        const auto end = Clock::now();
        floorTime += workStart - floorStart;
        workTime += end - workStart;
        state.SetIterationTime(std::chrono::duration<double>(end - workStart).count());
    }
    const double floorSeconds = std::chrono::duration<double>(floorTime).count();
    state.counters["floor_seconds"] = floorSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = std::chrono::duration<double>(workTime).count() / floorSeconds;
}

void canonicallyEqualMarks(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0));
    const std::string a = marksText(bytes);
    const std::string b = sortedMarksText(bytes);
    if (!FinderMenuKit::Text::canonicallyEqual(a, b))
        state.SkipWithError("the texts should compare equal");
    besideDecodingFloor(
        state, a, [&] { benchmark::DoNotOptimize(FinderMenuKit::Text::canonicallyEqual(a, b)); });
}

void utf8procMap(benchmark::State& state) {
    const std::string a = marksText(static_cast<std::size_t>(state.range(0)));
    besideDecodingFloor(state, a, [&] {
        utf8proc_uint8_t* mapped = nullptr;
        benchmark::DoNotOptimize(
            utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(a.data()),
                         static_cast<utf8proc_ssize_t>(a.size()), &mapped,
                         static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_DECOMPOSE)));
        std::free(mapped);
    });
}
const bool kRows = [] {
    for (auto [name, function, largest] :
         {std::tuple<const char*, KvBench::Function, int>{"canonicallyEqualMarks",
                                                          canonicallyEqualMarks, 64 * 1024},
          std::tuple<const char*, KvBench::Function, int>{"utf8procMap", utf8procMap, 16 * 1024}}) {
        KvBench::addMinimum(benchmark::RegisterBenchmark(name, function))
            ->RangeMultiplier(4)
            ->Range(1024, largest)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    const std::string floor = "one UTF-8 decoding pass";
    const std::string flat = "flat from 1 KB to 64 KB";
    KvBench::addRow({"canonicallyEqualMarks/1024", "canonical comparison, 1 KB of combining marks",
                     floor, flat});
    KvBench::addRow({"canonicallyEqualMarks/65536",
                     "canonical comparison, 64 KB of combining marks", floor, flat});
    const std::string forComparison = "— (utf8proc's normal form, for comparison)";
    KvBench::addRow(
        {"utf8procMap/1024", "utf8proc_map, 1 KB of combining marks", floor, forComparison});
    KvBench::addRow(
        {"utf8procMap/16384", "utf8proc_map, 16 KB of combining marks", floor, forComparison});
    return true;
}();

}  // namespace
