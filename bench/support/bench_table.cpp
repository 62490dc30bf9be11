// SPDX-License-Identifier: MIT
#include "bench/support/bench_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace KvBench {
namespace {

struct Entry {
    Row row;
    std::string floorId;
    // Set for a row of bytes.
    std::string bytesCounter;
};

std::vector<Entry>& rows() {
    static std::vector<Entry> registered;
    return registered;
}

std::string floorName(const std::string& id) {
    return id + "/floor";
}

std::string formatSeconds(double seconds) {
    struct Unit {
        double scale;
        const char* name;
    };
    static constexpr Unit kUnits[] = {{1e-9, "ns"}, {1e-6, "µs"}, {1e-3, "ms"}, {1, "s"}};
    const Unit* unit = &kUnits[0];
    for (const Unit& candidate : kUnits) {
        if (seconds >= candidate.scale)
            unit = &candidate;
    }
    const double value = seconds / unit->scale;
    char text[32];
    std::snprintf(text, sizeof text,
                  value < 10    ? "%.2f %s"
                  : value < 100 ? "%.1f %s"
                                : "%.0f %s",
                  value, unit->name);
    return text;
}

double fewest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

// The name a row gives a benchmark: the registered name with its arguments, without the parts
// the library adds for repetitions, threads or manual time.
std::string idOf(const benchmark::BenchmarkReporter::Run& run) {
    const std::string& args = run.run_name.args;
    return args.empty() ? run.run_name.function_name : run.run_name.function_name + "/" + args;
}

// Whether a run measured nothing. Google Benchmark 1.8 replaced the run's error flag by the reason
// it was skipped (an error or a message), and has no version macro to tell the two apart by.
template <typename R>
bool measuredNothing(const R& run) {
    if constexpr (requires { run.skipped; })
        return static_cast<bool>(run.skipped);
    else
        return run.error_occurred;
}

// What the table keeps of one benchmark.
struct Measured {
    double seconds = 0;
    std::map<std::string, double> counters;

    const double* counter(const std::string& name) const {
        auto it = counters.find(name);
        return it == counters.end() ? nullptr : &it->second;
    }
};

// Keeps the time of every benchmark while the console shows the usual report. The machine is
// shared, so a figure is the least disturbed of its repetitions ("min"; without repetitions its
// one run), and the time is the process's CPU time, which leaves out the time it waited for a
// processor. A benchmark that times itself (manual time) gives its own figure instead. Counters
// are the least of their repetitions too.
class TableReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (measuredNothing(run))
                continue;
            const bool timesItself = run.run_name.time_type == "manual_time";
            const double time = timesItself ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            Measured measured;
            measured.seconds = time / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [name, counter] : run.counters)
                measured.counters[name] = counter.value;
            const std::string id = idOf(run);
            if (run.run_type == Run::RT_Aggregate) {
                // The least of the repetitions where the benchmark computes it, else their median.
                if (run.aggregate_name == "min" ||
                    (run.aggregate_name == "median" && !least_.contains(id)))
                    least_[id] = std::move(measured);
            } else {
                singles_[id] = std::move(measured);
            }
        }
    }

    const Measured* find(const std::string& id) const {
        if (auto it = least_.find(id); it != least_.end())
            return &it->second;
        if (auto it = singles_.find(id); it != singles_.end())
            return &it->second;
        return nullptr;
    }

  private:
    std::map<std::string, Measured> least_;
    std::map<std::string, Measured> singles_;
};

enum class TableForm { markdown, tsv, none };

// Takes --table=markdown|tsv|none out of the arguments before the library sees them.
TableForm takeTableForm(int& argc, char** argv) {
    TableForm form = TableForm::markdown;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strncmp(argument, "--table=", 8) == 0) {
            const std::string value = argument + 8;
            form = value == "tsv"    ? TableForm::tsv
                   : value == "none" ? TableForm::none
                                     : TableForm::markdown;
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    return form;
}

std::string formatBytes(double bytes) {
    char text[32];
    if (bytes >= 1024 * 1024)
        std::snprintf(text, sizeof text, "%.1f MiB", bytes / (1024 * 1024));
    else if (bytes >= 1024)
        std::snprintf(text, sizeof text, "%.1f KiB", bytes / 1024);
    else
        std::snprintf(text, sizeof text, "%.0f B", bytes);
    return text;
}

std::string formatRatio(double ratio) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f×", ratio);
    return text;
}

std::string formatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// The figures of one row, or nothing when its benchmark was filtered out of this run.
struct Figures {
    std::string shown;
    std::string floorShown = "—";
    std::string ratio = "—";
    double value = 0;
    std::optional<double> floorValue;
};

std::optional<Figures> figuresOf(const Entry& entry, const TableReporter& reporter) {
    const Row& row = entry.row;
    const Measured* subject = reporter.find(row.id);
    if (subject == nullptr)
        return std::nullopt;
    const Measured* floorBenchmark = reporter.find(entry.floorId);
    Figures figures;
    if (!entry.bytesCounter.empty()) {
        const double* bytes = subject->counter(entry.bytesCounter);
        if (bytes == nullptr)
            return std::nullopt;
        figures.value = *bytes;
        figures.shown = formatBytes(*bytes);
        if (floorBenchmark != nullptr) {
            if (const double* floorBytes = floorBenchmark->counter(entry.bytesCounter))
                figures.floorValue = *floorBytes;
        }
        if (figures.floorValue) {
            figures.floorShown = formatBytes(*figures.floorValue) + " (" + row.floor + ")";
            if (*figures.floorValue > 0)
                figures.ratio = formatRatio(figures.value / *figures.floorValue);
        }
        return figures;
    }
    const double perOperation = 1.0 / row.operationsPerIteration;
    figures.value = subject->seconds * perOperation;
    figures.shown = formatSeconds(figures.value);
    if (floorBenchmark != nullptr)
        figures.floorValue = floorBenchmark->seconds * perOperation;
    else if (const double* floorSeconds = subject->counter("floor_seconds"))
        figures.floorValue = *floorSeconds * perOperation;
    if (figures.floorValue) {
        figures.floorShown = formatSeconds(*figures.floorValue) + " (" + row.floor + ")";
        if (*figures.floorValue > 0)
            figures.ratio = formatRatio(figures.value / *figures.floorValue);
    }
    return figures;
}

void printTable(const TableReporter& reporter, TableForm form) {
    if (form == TableForm::none)
        return;
    const bool tsv = form == TableForm::tsv;
    const char* separator = tsv ? "\t" : " | ";
    if (!tsv)
        std::cout << "\n| what | time | floor | ratio | goal |\n|---|---|---|---|---|\n";
    for (const Entry& entry : rows()) {
        const Row& row = entry.row;
        const std::optional<Figures> figures = figuresOf(entry, reporter);
        if (!figures)
            continue;
        std::cout << (tsv ? "" : "| ") << row.what << separator << figures->shown << separator
                  << figures->floorShown << separator << figures->ratio << separator << row.goal;
        if (tsv) {
            std::cout << separator << row.id << separator << formatNumber(figures->value)
                      << separator
                      << (figures->floorValue ? formatNumber(*figures->floorValue) : "");
        } else {
            std::cout << " |";
        }
        std::cout << "\n";
    }
    std::cout.flush();
}

}  // namespace

benchmark::internal::Benchmark* addMinimum(benchmark::internal::Benchmark* registered) {
    return registered->ComputeStatistics("min", fewest);
}

Registered addRow(Row row, Function subject, Function floor) {
    Registered registered{addMinimum(benchmark::RegisterBenchmark(row.id.c_str(), subject)),
                          nullptr};
    if (floor != nullptr) {
        registered.floor =
            addMinimum(benchmark::RegisterBenchmark(floorName(row.id).c_str(), floor));
    }
    addRow(std::move(row));
    return registered;
}

void addRow(Row row) {
    std::string floorId = floorName(row.id);
    rows().push_back({std::move(row), std::move(floorId), {}});
}

void addBytesRow(Row row, std::string floorId, std::string counter) {
    rows().push_back({std::move(row), std::move(floorId), std::move(counter)});
}

int runMain(int argc, char** argv) {
    const TableForm form = takeTableForm(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TableReporter reporter;
    // A table for a script leaves standard output to the table alone.
    if (form == TableForm::tsv)
        reporter.SetOutputStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printTable(reporter, form);
    return 0;
}

}  // namespace KvBench
