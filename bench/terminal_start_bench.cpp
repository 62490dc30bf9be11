// SPDX-License-Identifier: MIT
// `korvane-finder-sync menu` on a folder of 100 entries, with the host running, from process
// start to exit, paired with the floor of any program that talks to the bus once: a `gdbus call`
// process, measured in the same iterations.
//
// The pair is "terminalMenu/100entries" and ".../floor"; the first also carries the floor and
// the ratio as counters, from the same interleaved iterations.
#include <benchmark/benchmark.h>

#include <glib.h>
#include "bench/support/bench_table.h"

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/bench_table.h"
#include "bench/support/host_on_private_bus.h"
#include "linux/glib_handles.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Programs {
    std::vector<std::string> menu;
    std::vector<std::string> gdbus;
};

Programs programsFor(const KorvaneBench::HostOnPrivateBus& host) {
    char name[16];
    for (int i = 0; i < 100; ++i) {
        std::snprintf(name, sizeof name, "/f%03d.txt", i);
        std::ofstream(host.workFolder() + name) << "x";
    }
    const KorvaneLinux::GLibHandles::Chars gdbus(g_find_program_in_path("gdbus"));
    return {
        {KV_TERMINAL_PATH, "menu", "--target", host.workFolder(), host.workFolder() + "/f000.txt"},
        {gdbus ? gdbus.get() : "gdbus", "call", "--session", "--dest", "org.freedesktop.DBus",
         "--object-path", "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.GetId"}};
}

std::optional<double> timedRun(const std::vector<std::string>& argv) {
    const auto started = Clock::now();
    if (!KorvaneBench::runQuietly(argv))
        return std::nullopt;
    return std::chrono::duration<double>(Clock::now() - started).count();
}

void terminalMenu(benchmark::State& state) {
    KorvaneBench::HostOnPrivateBus host;
    const auto programs = programsFor(host);
    double menus = 0;
    double floors = 0;
    for (auto _ : state) {
        const auto menu = timedRun(programs.menu);
        const auto floor = timedRun(programs.gdbus);
        if (!menu || !floor) {
            state.SkipWithError("a program failed");
            return;
        }
        state.SetIterationTime(*menu);
        menus += *menu;
        floors += *floor;
    }
    state.counters["floor_ms"] = floors / static_cast<double>(state.iterations()) * 1e3;
    state.counters["ratio"] = floors > 0 ? menus / floors : 0;
}

void gdbusCall(benchmark::State& state) {
    KorvaneBench::HostOnPrivateBus host;
    const auto programs = programsFor(host);
    for (auto _ : state) {
        const auto floor = timedRun(programs.gdbus);
        if (!floor) {
            state.SkipWithError("gdbus failed");
            return;
        }
        state.SetIterationTime(*floor);
    }
}

BENCHMARK(terminalMenu)
    ->Name("terminalMenu/100entries")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(gdbusCall)
    ->Name("terminalMenu/100entries/floor")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

const bool kRows = [] {
    KvBench::addRow({"terminalMenu/100entries",
                     "`korvane-finder-sync menu` start-up, 100-entry folder",
                     "a `gdbus call` process", "≤ 1.5×"});
    return true;
}();

}  // namespace
