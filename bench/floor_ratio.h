// Speed is compared within one run on one machine: every benchmark of a program is reported
// with its processor time as a multiple of the program's floor, the first benchmark it
// registers (the least work that the others cannot do without). The ratio, column x_floor, is
// the figure to read; the times themselves depend on the machine and on whatever else it is
// doing, which processor time feels less than the clock on the wall.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <vector>

namespace KorvaneBench {

class FloorRatioReporter final : public benchmark::ConsoleReporter {
  public:
    // In colour on a terminal only, so that a log or a pipe gets plain text.
    FloorRatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> reported = runs;
        for (auto& run : reported) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            if (floorSeconds_ == 0)
                floorSeconds_ = seconds;
            run.counters["x_floor"] = benchmark::Counter(seconds / floorSeconds_);
        }
        ConsoleReporter::ReportRuns(reported);
    }

  private:
    double floorSeconds_ = 0;
};

}  // namespace KorvaneBench

// The main of a benchmark program that reports ratios to its floor.
#define KV_BENCHMARK_MAIN_WITH_FLOOR()                          \
    int main(int argc, char** argv) {                           \
        benchmark::Initialize(&argc, argv);                     \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) \
            return 1;                                           \
        KorvaneBench::FloorRatioReporter reporter;              \
        benchmark::RunSpecifiedBenchmarks(&reporter);           \
        benchmark::Shutdown();                                  \
        return 0;                                               \
    }
