// SPDX-License-Identifier: MIT
// A configuration file far over the size bound is refused before it is parsed, so refusing
// 100 MB should cost about what refusing a document one byte over the bound costs (the floor).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/bench_table.h"
#include "menu_kit/config/config_file.h"

namespace {

using namespace FinderMenuKit;

// {"apps": [0,0,...]} of exactly `totalBytes`, give or take a byte.
std::string arrayOfZeros(std::size_t totalBytes) {
    std::string text = "{\"apps\": [0";
    text.reserve(totalBytes + 2);
    while (text.size() + 4 <= totalBytes)
        text += ",0";
    text += "]}";
    return text;
}

void refuse(benchmark::State& state, const std::string& document) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ConfigFile::tryRead(document));
    if (ConfigFile::tryRead(document))
        state.SkipWithError("the document was read, not refused");
}

void refuseADocumentJustOverTheBound(benchmark::State& state) {
    refuse(state, arrayOfZeros(ConfigFile::maxDocumentBytes + 2));
}

void refuseAHundredMegabyteDocument(benchmark::State& state) {
    refuse(state, arrayOfZeros(100'000'000));
}

const bool kRefusalRow = [] {
    KvBench::addRow({"config-refusal", "refuse a 100 MB configuration document",
                     "refuse a document one byte over the bound", "≈ 1×"},
                    refuseAHundredMegabyteDocument, refuseADocumentJustOverTheBound);
    return true;
}();

}  // namespace
