#include "bench/support/bench_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace KvBench {
namespace {

std::vector<Row>& rows() {
    static std::vector<Row> registered;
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

// Keeps the time of every benchmark while the console shows the usual report. The machine is
// shared, so a figure is the least disturbed of its repetitions ("min"; without repetitions its
// one run), and the time is the process's CPU time, which leaves out the time it waited for a
// processor. A benchmark that times itself (manual time) gives its own figure instead.
class TableReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool timesItself = run.run_name.time_type == "manual_time";
            const double time = timesItself ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            const double seconds = time / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "min")
                    least_[name] = seconds;
            } else {
                singles_[name] = seconds;
            }
        }
    }

    const double* seconds(const std::string& name) const {
        if (auto it = least_.find(name); it != least_.end())
            return &it->second;
        if (auto it = singles_.find(name); it != singles_.end())
            return &it->second;
        return nullptr;
    }

  private:
    std::map<std::string, double> least_;
    std::map<std::string, double> singles_;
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

void printTable(const TableReporter& reporter, TableForm form) {
    if (form == TableForm::none)
        return;
    const char* separator = form == TableForm::tsv ? "\t" : " | ";
    const char* start = form == TableForm::tsv ? "" : "| ";
    const char* end = form == TableForm::tsv ? "" : " |";
    if (form == TableForm::markdown) {
        std::cout << "\n| what | time | floor | ratio | goal |\n|---|---|---|---|---|\n";
    }
    for (const Row& row : rows()) {
        const double* subject = reporter.seconds(row.id);
        if (subject == nullptr)
            continue;  // filtered out of this run
        const double perOperation = 1.0 / row.operationsPerIteration;
        std::string floor = "—";
        std::string ratio = "—";
        if (const double* floorSeconds = reporter.seconds(floorName(row.id))) {
            floor = formatSeconds(*floorSeconds * perOperation) + " (" + row.floor + ")";
            char text[32];
            std::snprintf(text, sizeof text, "%.2f×", *subject / *floorSeconds);
            ratio = text;
        }
        std::cout << start << row.what << separator << formatSeconds(*subject * perOperation)
                  << separator << floor << separator << ratio << separator << row.goal << end
                  << "\n";
    }
    std::cout.flush();
}

}  // namespace

Registered addRow(Row row, Function subject, Function floor) {
    Registered registered{benchmark::RegisterBenchmark(row.id.c_str(), subject), nullptr};
    registered.subject->ComputeStatistics("min", fewest);
    if (floor != nullptr) {
        registered.floor = benchmark::RegisterBenchmark(floorName(row.id).c_str(), floor);
        registered.floor->ComputeStatistics("min", fewest);
    }
    rows().push_back(std::move(row));
    return registered;
}

}  // namespace KvBench

int main(int argc, char** argv) {
    using namespace KvBench;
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
