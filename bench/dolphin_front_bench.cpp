// SPDX-License-Identifier: MIT
// The Dolphin front's own menu call, in process: the built plugin is loaded as KIO loads it,
// through its plugin factory, and asked for its actions through
// KAbstractFileItemActionPlugin::actions, on a KFileItemListProperties made here of the items a
// menu is about. A background menu is told apart as in Dolphin, by a window whose location bar
// shows the folder.
//
// Rows, for a 10k- and a 100k-entry folder, each timed in turn with its floor:
// - dolphin/items/first/N and dolphin/background/first/N: the folder changes (untimed) before
//   each call, so each is a first menu; beside one readdir of the folder and a read of its
//   ".hidden";
// - dolphin/items/repeated/N and dolphin/background/repeated/N: the folder unchanged, beside the
//   same call on an empty folder.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <KAbstractFileItemActionPlugin>
#include <KFileItem>
#include <KFileItemListProperties>
#include <KPluginFactory>
#include <KUrlNavigator>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPluginLoader>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/bench_folders.h"
#include "bench/support/bench_table.h"
#include "linux/testing/private_session_bus.h"
#include "menu_kit/messaging/finder_menu_contract.h"

namespace {

namespace Contract = FinderMenuKit::FinderMenuContract;
using Clock = std::chrono::steady_clock;

using KvBench::makeEntries;
using KvBench::readFolderAndList;

void runPending() {
    QCoreApplication::processEvents();
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

struct World {
    std::string root;
    GDBusConnection* host = nullptr;
    KAbstractFileItemActionPlugin* plugin = nullptr;
    // A Dolphin window: its location bar shows the folder whose background is asked for.
    QWidget* window = nullptr;
    KUrlNavigator* navigator = nullptr;

    World() {
        root = (std::filesystem::temp_directory_path() / "korvane-dolphin-bench-XXXXXX").string();
        if (::mkdtemp(root.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        ::setenv("KORVANE_HOME", (root + "/home").c_str(), 1);
        for (const int size : {0, 10000, 100000})
            makeEntries(folderOf(size), size);

        auto& bus = KorvaneLinux::Testing::PrivateSessionBus::shared();
        ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
        host = bus.connect();
        GVariant* reply = g_dbus_connection_call_sync(
            host, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", std::string(Contract::hostBundleID).c_str(), 0u),
            nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (reply == nullptr)
            throw std::runtime_error("cannot own the host's name");
        g_variant_unref(reply);

        QPluginLoader loader(QString::fromUtf8(KV_FRONT_MODULE));
        auto* factory = qobject_cast<KPluginFactory*>(loader.instance());
        if (factory == nullptr)
            throw std::runtime_error("cannot load the plugin: " +
                                     loader.errorString().toStdString());
        plugin = factory->create<KAbstractFileItemActionPlugin>(nullptr, {});
        if (plugin == nullptr)
            throw std::runtime_error("the plugin makes no file item action");
        window = new QWidget();
        navigator = furnishLikeDolphin(window);
        // The front's start-up, posted on its first call, and the host's name seen on the bus.
        call(false, 10000);
        for (int i = 0; i < 50; ++i) {
            runPending();
            g_usleep(2000);
        }
        checkBackgroundMenusScan();
    }

    // As many objects below the window as below Dolphin 22.12's main window (409 to 456, counted
    // while its desktop test ran), most of them its actions, and the location bar deep inside, so
    // that a search of the window's children costs here what it costs in Dolphin. Returns the bar.
    static KUrlNavigator* furnishLikeDolphin(QWidget* window) {
        for (int i = 0; i < 300; ++i)
            new QAction(window);
        QWidget* level = window;
        for (int depth = 0; depth < 6; ++depth) {
            level = new QWidget(level);
            for (int i = 0; i < 15; ++i)
                new QWidget(level);
        }
        return new KUrlNavigator(level);
    }

    std::string folderOf(int size) const { return root + "/folder-" + std::to_string(size); }

    // One call of actions() on the folder of `size` entries, timed; the actions are dropped
    // untimed.
    Clock::duration call(bool background, int size) {
        Clock::duration took{};
        const int entries = ask(background, folderOf(size), &took);
        if (entries == 0 && size > 0)
            throw std::runtime_error("no menu");
        return took;
    }

    // Asks as Dolphin does for the menu of `folder`'s background, or of its entry-0, and returns
    // how many entries it had, submenus' included.
    int ask(bool background, const std::string& folder, Clock::duration* took = nullptr) {
        const QUrl folderUrl = QUrl::fromLocalFile(QString::fromStdString(folder));
        KFileItemList items;
        if (background) {
            if (navigator->locationUrl() != folderUrl)
                navigator->setLocationUrl(folderUrl);
            items.append(KFileItem(folderUrl, QStringLiteral("inode/directory"), S_IFDIR));
        } else {
            items.append(KFileItem(QUrl::fromLocalFile(QString::fromStdString(folder + "/entry-0")),
                                   QStringLiteral("application/octet-stream"), S_IFREG));
        }
        const KFileItemListProperties properties(items);
        // KIO hands every plugin the widget its file manager set, which in Dolphin is the main
        // window itself, never a widget of the menu.
        const auto start = Clock::now();
        const QList<QAction*> actions = plugin->actions(properties, window);
        const auto end = Clock::now();
        if (took)
            *took = end - start;
        const int entries = countEntries(actions);
        // Shown and closed, as KIO and Dolphin do: the plugin's objects stay its own.
        {
            QMenu shown;
            shown.addActions(actions);
        }
        runPending();
        return entries;
    }

    static int countEntries(const QList<QAction*>& actions) {
        int count = 0;
        for (const QAction* action : actions)
            count += 1 + (action->menu() ? countEntries(action->menu()->actions()) : 0);
        return count;
    }

    // A bench that asked in a way the front does not take for a background menu would time a
    // menu that never looks into the folder, so the front must show that it did: one more entry
    // (Show Hidden Items) where the folder holds a hidden item.
    void checkBackgroundMenusScan() {
        const std::string plain = root + "/probe-plain";
        const std::string hiding = root + "/probe-hiding";
        makeEntries(plain, 2);
        makeEntries(hiding, 2);
        const int fd = ::open((hiding + "/.hidden").c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        const std::string names = "entry-1\n";
        if (fd < 0 || ::write(fd, names.data(), names.size()) < 0)
            throw std::runtime_error("cannot write in " + hiding);
        ::close(fd);
        if (ask(true, hiding) != ask(true, plain) + 1)
            throw std::runtime_error(
                "a background menu does not offer to show a folder's hidden items: the bench does "
                "not ask as Dolphin does");
    }
};

World* made = nullptr;

World& world() {
    if (made == nullptr)
        made = new World();  // the plugin stays loaded for the process
    return *made;
}

void changeFolder(int size, int& turn) {
    const std::string folder = world().folderOf(size);
    const std::string names[] = {folder + "/.changed-a", folder + "/.changed-b"};
    ::rename(names[turn].c_str(), names[1 - turn].c_str());
    turn = 1 - turn;
}

void report(benchmark::State& state, Clock::duration subject, Clock::duration floor) {
    const double iterations = static_cast<double>(state.iterations());
    const double floorSeconds = std::chrono::duration<double>(floor).count();
    state.counters["floor_seconds"] = floorSeconds / iterations;
    state.counters["ratio"] = std::chrono::duration<double>(subject).count() / floorSeconds;
}

void firstBesideRead(benchmark::State& state, bool background) {
    const int size = static_cast<int>(state.range(0));
    const std::string folder = world().folderOf(size);
    int turn = 0;
    Clock::duration subject{};
    Clock::duration floor{};
    for (auto _ : state) {
        changeFolder(size, turn);
        const auto floorStart = Clock::now();
        benchmark::DoNotOptimize(readFolderAndList(folder));
        floor += Clock::now() - floorStart;
        const auto took = world().call(background, size);
        subject += took;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
    report(state, subject, floor);
}

void repeatedBesideEmpty(benchmark::State& state, bool background) {
    const int size = static_cast<int>(state.range(0));
    world().call(background, size);
    world().call(background, 0);
    Clock::duration subject{};
    Clock::duration floor{};
    for (auto _ : state) {
        floor += world().call(background, 0);
        const auto took = world().call(background, size);
        subject += took;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
    report(state, subject, floor);
}

std::string sizeText(int size) {
    return std::to_string(size / 1000) + "k";
}

void registerAll() {
    const auto add = [](const std::string& name, std::function<void(benchmark::State&)> run,
                        int iterations = 0) {
        auto* bench = benchmark::RegisterBenchmark(name.c_str(), run);
        bench->Arg(10000)->Arg(100000);
        if (iterations > 0)
            bench->Iterations(iterations);
        KvBench::addMinimum(bench)->UseManualTime()->Unit(benchmark::kMicrosecond);
    };
    for (const bool background : {false, true}) {
        const std::string kind = background ? "background" : "items";
        add(
            "dolphin/" + kind + "/first",
            [background](benchmark::State& s) { firstBesideRead(s, background); }, 20);
        add("dolphin/" + kind + "/repeated",
            [background](benchmark::State& s) { repeatedBesideEmpty(s, background); });
    }
    for (const int size : {10000, 100000}) {
        const std::string n = std::to_string(size);
        const std::string entries = sizeText(size) + " entries";
        KvBench::addRow({"dolphin/items/first/" + n, "Dolphin: first items menu, " + entries,
                         "readdir + .hidden read", "≤ 1.2×"});
        KvBench::addRow({"dolphin/background/first/" + n,
                         "Dolphin: first background menu, " + entries, "readdir + .hidden read",
                         "≤ 1.2×"});
        KvBench::addRow({"dolphin/items/repeated/" + n, "Dolphin: items menu again, " + entries,
                         "the same on an empty folder", "≤ 50 µs"});
        KvBench::addRow({"dolphin/background/repeated/" + n,
                         "Dolphin: background menu again, " + entries,
                         "the same on an empty folder", "≤ 50 µs"});
    }
}

}  // namespace

int main(int argc, char** argv) {
    // No display is needed: the window is never shown.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    registerAll();
    const int status = KvBench::runMain(argc, argv);
    if (made != nullptr) {
        std::error_code ignored;
        std::filesystem::remove_all(made->root, ignored);
    }
    return status;
}
