// SPDX-License-Identifier: MIT
// The menu request on a folder of 100 to 100,000 entries, in process on the Linux platform, each
// row paired with its floor measured in the same run: reading the folder (readdir to the end)
// and its ".hidden". The two are timed in turn, iteration by iteration, so that a noisy machine
// slows both alike; each row reports its own time, the floor's (`floor_seconds`, per request)
// and their `ratio`, and the table (bench/support/bench_table.h) prints them side by side.
//
// Rows:
// - menu/items/N: one item of the folder selected, the folder targeted (a right-click on a file);
// - menu/container/N: nothing selected (a right-click on the folder's background), the host
//   running, so the plan reads whether the folder holds hidden items;
//   both as first menus: the folder changes (untimed) before every request, so each one scans it;
// - menu/repeated/{items,container}/N: the same request again on a folder that has not changed,
//   beside the same request on an empty folder: what is remembered of the folder must make its
//   size cost nothing;
// - .../memory: the same with the host's running state answered from memory instead of by a
//   bus call, which shows what the request itself costs.
// The folder's ".hidden" names only entries that are not there, so every scan reads the whole
// folder. `peak_heap_bytes` is the most memory a request held through operator new at once: it
// must not grow with the folder. Each request logs a line, as it does for real: where there is
// no journal the line goes to stderr, which is best sent to /dev/null.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <gio/gio.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/bench_folders.h"
#include "bench/support/bench_table.h"
#include "finder_extension/platform/linux/linux_platform.h"
#include "finder_extension/src/finder_sync_delegate.h"
#include "finder_extension/terminal/terminal_alerts.h"
#include "finder_extension/terminal/terminal_event_flags.h"
#include "finder_extension/terminal/terminal_images.h"
#include "finder_extension/terminal/terminal_pasteboard.h"
#include "linux/testing/private_session_bus.h"
#include "menu_kit/messaging/finder_menu_contract.h"

namespace {

// Heap use through operator new, for the peak of one request.
std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

void noteAllocated(void* block) {
    const auto now = liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(block))) +
                     static_cast<long long>(malloc_usable_size(block));
    long long peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
}

}  // namespace

// g++ takes the free() below, once inlined into a caller, for a mismatch with its new.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    noteAllocated(block);
    return block;
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* block) noexcept {
    if (block != nullptr)
        liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(block)));
    std::free(block);
}
void operator delete[](void* block) noexcept {
    operator delete(block);
}
void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    operator delete(block);
}

namespace {

using namespace KorvaneFinderSync;
namespace Contract = FinderMenuKit::FinderMenuContract;
using Clock = std::chrono::steady_clock;

constexpr int kSizes[] = {100, 1000, 10000, 100000};

// The selection and target a benchmark sets.
class FixedFinderController final : public FinderController {
  public:
    std::optional<std::vector<FileURL>> selectedItemURLs() override { return selection; }
    std::optional<FileURL> targetedURL() override { return target; }
    void setDirectoryURLs(const std::set<FileURL>&) override {}

    std::vector<FileURL> selection;
    std::optional<FileURL> target;
};

// The Linux workspace, but with the host's running state known without asking the bus.
class RunningHostWorkspace final : public Workspace {
  public:
    explicit RunningHostWorkspace(std::shared_ptr<Workspace> inner) : inner_(std::move(inner)) {}
    int runningApplicationCount(std::string_view bundleID) override {
        return bundleID == Contract::hostBundleID ? 1 : inner_->runningApplicationCount(bundleID);
    }
    std::optional<FileURL> urlForApplication(std::string_view bundleID) override {
        return inner_->urlForApplication(bundleID);
    }
    void openApplication(const FileURL& application,
                         const std::map<std::string, std::string>& environment,
                         std::function<void(std::optional<std::string>)> completion) override {
        inner_->openApplication(application, environment, std::move(completion));
    }
    ImageRef iconForFile(const std::string& path) override { return inner_->iconForFile(path); }
    ObserverToken observeVolumeEvents(VolumeEventName name,
                                      std::function<void(const VolumeEvent&)> handler) override {
        return inner_->observeVolumeEvents(name, std::move(handler));
    }

  private:
    std::shared_ptr<Workspace> inner_;
};

using KvBench::makeEntries;
using KvBench::readFolderAndList;

struct World {
    std::string root;
    KorvaneLinux::Testing::PrivateSessionBus* bus = nullptr;
    GDBusConnection* connection = nullptr;
    GDBusConnection* host = nullptr;
    GMainContext* context = nullptr;
    std::shared_ptr<FixedFinderController> controller = std::make_shared<FixedFinderController>();
    std::unique_ptr<FinderSyncDelegate> overBus;
    std::unique_ptr<FinderSyncDelegate> fromMemory;

    World() {
        root = (std::filesystem::temp_directory_path() / "korvane-menu-bench-XXXXXX").string();
        if (::mkdtemp(root.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        // The extension's own files are looked for here, not in the user's home.
        ::setenv("KORVANE_HOME", (root + "/home").c_str(), 1);
        for (const int size : kSizes)
            makeEntries(folderOf(size), size);
        makeEntries(folderOf(0), 0);

        bus = &KorvaneLinux::Testing::PrivateSessionBus::shared();
        connection = bus->connect();
        host = bus->connect();
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            host, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", std::string(Contract::hostBundleID).c_str(), 0u),
            nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
        if (reply == nullptr)
            throw std::runtime_error("cannot own the host's name");
        g_variant_unref(reply);

        context = g_main_context_new();
        overBus = start(false);
        fromMemory = start(true);
    }

    ~World() {
        overBus.reset();
        fromMemory.reset();
        while (g_main_context_iteration(context, FALSE)) {
        }
        g_main_context_unref(context);
        g_object_unref(connection);
        g_object_unref(host);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::string folderOf(int size) const { return root + "/folder-" + std::to_string(size); }

    std::unique_ptr<FinderSyncDelegate> start(bool hostStateFromMemory) {
        Platform platform = makeLinuxPlatform(connection, context);
        if (hostStateFromMemory)
            platform.workspace = std::make_shared<RunningHostWorkspace>(platform.workspace);
        platform.finderController = controller;
        platform.pasteboard = std::make_shared<TerminalPasteboard>(nullptr);
        platform.eventFlags = std::make_shared<TerminalEventFlags>(false);
        platform.alerts = std::make_shared<TerminalAlerts>(nullptr);
        platform.images = std::make_shared<TerminalImages>();
        auto delegate = std::make_unique<FinderSyncDelegate>(platform);
        while (g_main_context_iteration(context, FALSE)) {
        }
        return delegate;
    }
};

// Made by the first benchmark that runs, so that one left out by a filter costs nothing.
std::unique_ptr<World> theWorld;
World& world() {
    if (!theWorld)
        theWorld = std::make_unique<World>();
    return *theWorld;
}

void menuBesideFloor(benchmark::State& state, MenuKind kind, bool hostStateFromMemory) {
    World& w = world();
    const std::string folder = w.folderOf(static_cast<int>(state.range(0)));
    w.controller->target = FileURL::fromPath(folder, true);
    w.controller->selection.clear();
    if (kind == 0)
        w.controller->selection.push_back(FileURL::fromPath(folder + "/entry-0", false));
    FinderSyncDelegate& delegate = hostStateFromMemory ? *w.fromMemory : *w.overBus;
    if (!delegate.menu(kind))
        throw std::runtime_error("no menu");

    Clock::duration menuTime{};
    Clock::duration floorTime{};
    long long peak = 0;
    // A dot-file renamed back and forth, untimed, changes the folder before every request, so
    // that each one scans it as a first menu would; a repeated menu is measured apart.
    const std::string dotFile[] = {folder + "/.changed-a", folder + "/.changed-b"};
    int turn = 0;
    for (auto _ : state) {
        ::rename(dotFile[turn].c_str(), dotFile[1 - turn].c_str());
        turn = 1 - turn;
        const auto floorStart = Clock::now();
        benchmark::DoNotOptimize(readFolderAndList(folder));
        const auto menuStart = Clock::now();
        peakBytes = liveBytes.load();
        const long long base = peakBytes;
        benchmark::DoNotOptimize(delegate.menu(kind));
        const auto end = Clock::now();
        peak = std::max(peak, peakBytes.load() - base);
        floorTime += menuStart - floorStart;
        menuTime += end - menuStart;
        state.SetIterationTime(std::chrono::duration<double>(end - menuStart).count());
    }
    const auto iterations = static_cast<double>(state.iterations());
    const double floorSeconds = std::chrono::duration<double>(floorTime).count();
    const double menuSeconds = std::chrono::duration<double>(menuTime).count();
    state.counters["floor_seconds"] = floorSeconds / iterations;
    state.counters["ratio"] = menuSeconds / floorSeconds;
    state.counters["peak_heap_bytes"] = static_cast<double>(peak);
}

// A repeated request on the folder of `state.range(0)` entries, timed in turn with the same
// request on an empty folder; neither folder changes, so both are answered from memory.
void repeatedBesideEmpty(benchmark::State& state, MenuKind kind) {
    World& w = world();
    const std::string folder = w.folderOf(static_cast<int>(state.range(0)));
    const std::string empty = w.folderOf(0);
    const auto point = [&](const std::string& at) {
        w.controller->target = FileURL::fromPath(at, true);
        w.controller->selection.clear();
        if (kind == 0)
            w.controller->selection.push_back(FileURL::fromPath(at + "/entry-0", false));
    };
    FinderSyncDelegate& delegate = *w.fromMemory;
    for (const std::string* at : {&folder, &empty}) {
        point(*at);
        if (!delegate.menu(kind))
            throw std::runtime_error("no menu");
    }
    Clock::duration menuTime{};
    Clock::duration floorTime{};
    for (auto _ : state) {
        point(empty);
        const auto floorStart = Clock::now();
        benchmark::DoNotOptimize(delegate.menu(kind));
        const auto floorEnd = Clock::now();
        point(folder);
        const auto menuStart = Clock::now();
        benchmark::DoNotOptimize(delegate.menu(kind));
        const auto end = Clock::now();
        floorTime += floorEnd - floorStart;
        menuTime += end - menuStart;
        state.SetIterationTime(std::chrono::duration<double>(end - menuStart).count());
    }
    const auto iterations = static_cast<double>(state.iterations());
    const double floorSeconds = std::chrono::duration<double>(floorTime).count();
    state.counters["floor_seconds"] = floorSeconds / iterations;
    state.counters["ratio"] = std::chrono::duration<double>(menuTime).count() / floorSeconds;
}

std::string sizeText(int size) {
    return size >= 1000 ? std::to_string(size / 1000) + "k" : std::to_string(size);
}

void registerAll() {
    struct Family {
        const char* name;
        MenuKind kind;
        bool fromMemory;
    };
    for (const Family family :
         {Family{"menu/items", 0, false}, Family{"menu/container", 1, false},
          Family{"menu/items/memory", 0, true}, Family{"menu/container/memory", 1, true}}) {
        auto* bench = benchmark::RegisterBenchmark(family.name, [family](benchmark::State& state) {
            menuBesideFloor(state, family.kind, family.fromMemory);
        });
        for (const int size : kSizes)
            bench->Arg(size);
        // The floor, untimed by the row's own clock, reads the whole folder: an items menu,
        // which does not, would otherwise run until its own time alone adds up.
        bench->Iterations(20);
        KvBench::addMinimum(bench)->UseManualTime()->Unit(benchmark::kMicrosecond);
    }

    for (const auto& [name, kind] : {std::pair{"menu/repeated/items", MenuKind{0}},
                                     std::pair{"menu/repeated/container", MenuKind{1}}}) {
        auto* bench = benchmark::RegisterBenchmark(
            name, [kind = kind](benchmark::State& state) { repeatedBesideEmpty(state, kind); });
        for (const int size : {10000, 100000})
            bench->Arg(size);
        KvBench::addMinimum(bench)->UseManualTime()->Unit(benchmark::kMicrosecond);
    }

    const std::string floor = "readdir + .hidden read";
    for (const int size : kSizes) {
        KvBench::addRow({"menu/items/" + std::to_string(size),
                         "first items menu, 1 selected, " + sizeText(size) + "-entry folder", floor,
                         "≤ 1.2×"});
    }
    for (const int size : kSizes) {
        KvBench::addRow({"menu/container/" + std::to_string(size),
                         "first folder-background menu, " + sizeText(size) + " entries (full scan)",
                         floor, "≤ 1.3×"});
    }
    for (const int size : {10000, 100000}) {
        KvBench::addRow({"menu/repeated/items/" + std::to_string(size),
                         "items menu again, folder unchanged, " + sizeText(size) + " entries",
                         "the same on an empty folder", "≤ 50 µs at any size"});
        KvBench::addRow(
            {"menu/repeated/container/" + std::to_string(size),
             "folder-background menu again, folder unchanged, " + sizeText(size) + " entries",
             "the same on an empty folder", "≤ 50 µs at any size"});
    }
    KvBench::addBytesRow(
        {"menu/container/100000", "peak heap of a folder-background menu request, 100k entries",
         "the same, 10k entries", "constant in the folder's size (≈ 1×)"},
        "menu/container/10000", "peak_heap_bytes");
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    const int status = KvBench::runMain(argc, argv);
    theWorld.reset();
    return status;
}
