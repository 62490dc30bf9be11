// SPDX-License-Identifier: MIT
// A front's own menu callbacks, in process: the built module is loaded as its file manager loads
// it, its provider type made, and the file manager's provider calls (from the file manager's own
// extension library) asked for menus on file-info objects. The file-info objects are a stand-in
// that implements the library's file-info interface, since only the file manager itself makes the
// real ones; the module reaches them through the same interface calls either way.
//
// Rows, for a 10k- and a 100k-entry folder, each timed in turn with its floor:
// - <front>/items/first/N and <front>/background/first/N: the folder changes (untimed) before
//   each call, so each is a first menu; beside one readdir of the folder and a read of its
//   ".hidden";
// - <front>/items/repeated/N and <front>/background/repeated/N: the folder unchanged, beside the
//   same call on an empty folder;
// - nautilus/selectionChange/100000: what GNOME Files calls on a selection change, the items and
//   the background menu, in an unchanged folder, beside the same on an empty folder;
// - nautilus/openFolder/100000: what GNOME Files called while it opened a 100k-entry folder (three
//   items and three background calls, a folder not seen before), beside one readdir of it.
//
// In GNOME Files, Nemo and Caja a first background menu does not wait for its folder's scan,
// which runs on a worker; the rows time what the file manager's main thread waits for.
//
// One program per front (each file manager's library, GTK 3 or 4, in a process of its own).
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <gio/gio.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "bench/support/bench_folders.h"
#include "bench/support/bench_table.h"
#include "linux/testing/private_session_bus.h"
#include "menu_kit/messaging/finder_menu_contract.h"

#if defined(KV_FRONT_NAUTILUS)
#include <nautilus-extension.h>
#define KV_FRONT_NAME "nautilus"
#define KV_FRONT_TITLE "GNOME Files"
#define KV_MODULE_PREFIX "nautilus_module"
using FileInfo = NautilusFileInfo;
using FileInfoIface = NautilusFileInfoInterface;
#define KV_FILE_INFO_TYPE NAUTILUS_TYPE_FILE_INFO
GList* fileItems(GObject* provider, GList* files) {
    return nautilus_menu_provider_get_file_items(NAUTILUS_MENU_PROVIDER(provider), files);
}
GList* backgroundItems(GObject* provider, FileInfo* folder) {
    return nautilus_menu_provider_get_background_items(NAUTILUS_MENU_PROVIDER(provider), folder);
}
#elif defined(KV_FRONT_NEMO)
#include <libnemo-extension/nemo-file-info.h>
#include <libnemo-extension/nemo-menu-provider.h>
#define KV_FRONT_NAME "nemo"
#define KV_FRONT_TITLE "Nemo"
#define KV_MODULE_PREFIX "nemo_module"
using FileInfo = NemoFileInfo;
using FileInfoIface = NemoFileInfoInterface;
#define KV_FILE_INFO_TYPE NEMO_TYPE_FILE_INFO
GList* fileItems(GObject* provider, GList* files) {
    return nemo_menu_provider_get_file_items(NEMO_MENU_PROVIDER(provider), nullptr, files);
}
GList* backgroundItems(GObject* provider, FileInfo* folder) {
    return nemo_menu_provider_get_background_items(NEMO_MENU_PROVIDER(provider), nullptr, folder);
}
#elif defined(KV_FRONT_CAJA)
#include <libcaja-extension/caja-file-info.h>
#include <libcaja-extension/caja-menu-provider.h>
#define KV_FRONT_NAME "caja"
#define KV_FRONT_TITLE "Caja"
#define KV_MODULE_PREFIX "caja_module"
using FileInfo = CajaFileInfo;
using FileInfoIface = CajaFileInfoIface;
#define KV_FILE_INFO_TYPE CAJA_TYPE_FILE_INFO
GList* fileItems(GObject* provider, GList* files) {
    return caja_menu_provider_get_file_items(CAJA_MENU_PROVIDER(provider), nullptr, files);
}
GList* backgroundItems(GObject* provider, FileInfo* folder) {
    return caja_menu_provider_get_background_items(CAJA_MENU_PROVIDER(provider), nullptr, folder);
}
#elif defined(KV_FRONT_THUNAR)
#include <thunarx/thunarx.h>
#define KV_FRONT_NAME "thunar"
#define KV_FRONT_TITLE "Thunar"
#define KV_MODULE_PREFIX "thunar_extension"
#define KV_NO_IS_GONE
using FileInfo = ThunarxFileInfo;
using FileInfoIface = ThunarxFileInfoIface;
#define KV_FILE_INFO_TYPE THUNARX_TYPE_FILE_INFO
// The library's calls insist on a window, which needs a display; the module's callbacks, called
// through the interface as those calls do, ignore it.
GList* fileItems(GObject* provider, GList* files) {
    return THUNARX_MENU_PROVIDER_GET_IFACE(provider)->get_file_menu_items(
        THUNARX_MENU_PROVIDER(provider), nullptr, files);
}
GList* backgroundItems(GObject* provider, FileInfo* folder) {
    return THUNARX_MENU_PROVIDER_GET_IFACE(provider)->get_folder_menu_items(
        THUNARX_MENU_PROVIDER(provider), nullptr, folder);
}
#else
#error "which front?"
#endif

namespace {

namespace Contract = FinderMenuKit::FinderMenuContract;
using Clock = std::chrono::steady_clock;

// The stand-in: a path and whether it is a folder, answered through the interface's own calls.
struct StandIn {
    GObject parent;
    char* path;
    gboolean isDirectory;
};
struct StandInClass {
    GObjectClass parent;
};

GFile* standInLocation(FileInfo* file) {
    return g_file_new_for_path(reinterpret_cast<StandIn*>(file)->path);
}
gboolean standInIsDirectory(FileInfo* file) {
    return reinterpret_cast<StandIn*>(file)->isDirectory;
}
char* standInUri(FileInfo* file) {
    return g_filename_to_uri(reinterpret_cast<StandIn*>(file)->path, nullptr, nullptr);
}
char* standInName(FileInfo* file) {
    return g_path_get_basename(reinterpret_cast<StandIn*>(file)->path);
}
char* standInScheme(FileInfo*) {
    return g_strdup("file");
}
gboolean standInIsGone(FileInfo*) {
    return FALSE;
}

void initFileInfo(gpointer iface, gpointer) {
    auto* info = static_cast<FileInfoIface*>(iface);
    info->get_location = standInLocation;
    info->is_directory = standInIsDirectory;
    info->get_uri = standInUri;
    info->get_name = standInName;
    info->get_uri_scheme = standInScheme;
#if defined(KV_NO_IS_GONE)
    static_cast<void>(standInIsGone);
#else
    info->is_gone = standInIsGone;
#endif
}

void finalizeStandIn(GObject* object) {
    g_free(reinterpret_cast<StandIn*>(object)->path);
    G_OBJECT_CLASS(g_type_class_peek_parent(G_OBJECT_GET_CLASS(object)))->finalize(object);
}

GType standInType() {
    static const GType type = [] {
        GTypeInfo info{};
        info.class_size = sizeof(StandInClass);
        info.class_init = [](gpointer klass, gpointer) {
            G_OBJECT_CLASS(klass)->finalize = finalizeStandIn;
        };
        info.instance_size = sizeof(StandIn);
        const GType made =
            g_type_register_static(G_TYPE_OBJECT, "KvStandInFileInfo", &info, GTypeFlags{});
        GInterfaceInfo fileInfo{};
        fileInfo.interface_init = initFileInfo;
        g_type_add_interface_static(made, KV_FILE_INFO_TYPE, &fileInfo);
        return made;
    }();
    return type;
}

FileInfo* standIn(const std::string& path, bool isDirectory) {
    auto* file = static_cast<StandIn*>(g_object_new(standInType(), nullptr));
    file->path = g_strdup(path.c_str());
    file->isDirectory = isDirectory;
    return reinterpret_cast<FileInfo*>(file);
}

// The module that the file manager hands the entry point: loading it loads nothing more.
GType benchModuleType() {
    static const GType type = [] {
        GTypeInfo info{};
        info.class_size = sizeof(GTypeModuleClass);
        info.class_init = [](gpointer klass, gpointer) {
            G_TYPE_MODULE_CLASS(klass)->load = [](GTypeModule*) -> gboolean { return TRUE; };
            G_TYPE_MODULE_CLASS(klass)->unload = [](GTypeModule*) {};
#if defined(KV_FRONT_THUNAR)
            G_OBJECT_CLASS(klass)->get_property = [](GObject*, guint, GValue* value, GParamSpec*) {
                g_value_set_boolean(value, TRUE);
            };
            G_OBJECT_CLASS(klass)->set_property = [](GObject*, guint, const GValue*, GParamSpec*) {
            };
            g_object_class_override_property(G_OBJECT_CLASS(klass), 1, "resident");
#endif
        };
        info.instance_size = sizeof(GTypeModule);
        const GType made =
            g_type_register_static(G_TYPE_TYPE_MODULE, "KvBenchTypeModule", &info, GTypeFlags{});
#if defined(KV_FRONT_THUNAR)
        // Thunar hands its modules a plugin: its own type module behind an interface.
        GInterfaceInfo plugin{};
        plugin.interface_init = [](gpointer iface, gpointer) {
            auto* calls = static_cast<ThunarxProviderPluginIface*>(iface);
            calls->get_resident = [](const ThunarxProviderPlugin*) -> gboolean { return TRUE; };
            calls->set_resident = [](ThunarxProviderPlugin*, gboolean) {};
            calls->register_type = [](ThunarxProviderPlugin* self, GType parent, const gchar* name,
                                      const GTypeInfo* typeInfo, GTypeFlags flags) {
                return g_type_module_register_type(G_TYPE_MODULE(self), parent, name, typeInfo,
                                                   flags);
            };
            calls->add_interface = [](ThunarxProviderPlugin* self, GType instance, GType interface,
                                      const GInterfaceInfo* interfaceInfo) {
                g_type_module_add_interface(G_TYPE_MODULE(self), instance, interface,
                                            interfaceInfo);
            };
            calls->register_enum = [](ThunarxProviderPlugin* self, const gchar* name,
                                      const GEnumValue* values) {
                return g_type_module_register_enum(G_TYPE_MODULE(self), name, values);
            };
            calls->register_flags = [](ThunarxProviderPlugin* self, const gchar* name,
                                       const GFlagsValue* values) {
                return g_type_module_register_flags(G_TYPE_MODULE(self), name, values);
            };
        };
        // Its header declares the type's function without C linkage, so it is looked up.
        auto* pluginType = reinterpret_cast<GType (*)()>(
            ::dlsym(RTLD_DEFAULT, "thunarx_provider_plugin_get_type"));
        if (pluginType == nullptr)
            throw std::runtime_error("no ThunarxProviderPlugin type");
        g_type_add_interface_static(made, pluginType(), &plugin);
#endif
        return made;
    }();
    return type;
}

using KvBench::makeEntries;
using KvBench::readFolderAndList;

void runPending() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

struct World {
    std::string root;
    GDBusConnection* host = nullptr;
    GObject* provider = nullptr;

    World() {
        root = (std::filesystem::temp_directory_path() / "korvane-front-bench-XXXXXX").string();
        if (::mkdtemp(root.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        ::setenv("KORVANE_HOME", (root + "/home").c_str(), 1);
        for (const int size : {0, 10000, 100000})
            makeEntries(folderOf(size), size);

        // The module finds the session bus through the environment, as in a desktop session,
        // and the host's name owned there, as when it runs.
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
    }

    // Loaded on first use, after the world: the memory row sees what it adds.
    void loadModule() {
        if (provider != nullptr)
            return;
        void* module = ::dlopen(KV_FRONT_MODULE, RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr)
            throw std::runtime_error(std::string("cannot load the module: ") + ::dlerror());
        auto* initialize =
            reinterpret_cast<void (*)(gpointer)>(::dlsym(module, KV_MODULE_PREFIX "_initialize"));
        auto* listTypes = reinterpret_cast<void (*)(const GType**, int*)>(
            ::dlsym(module, KV_MODULE_PREFIX "_list_types"));
        if (initialize == nullptr || listTypes == nullptr)
            throw std::runtime_error("the module has no entry points");
        auto* typeModule = static_cast<GTypeModule*>(g_object_new(benchModuleType(), nullptr));
        g_type_module_use(typeModule);
        initialize(typeModule);
        const GType* types = nullptr;
        int count = 0;
        listTypes(&types, &count);
        if (count < 1)
            throw std::runtime_error("the module lists no type");
        provider = static_cast<GObject*>(g_object_new(types[0], nullptr));
        // The start-up it posted, and the host's name seen on the bus.
        for (int i = 0; i < 50; ++i) {
            runPending();
            g_usleep(2000);
        }
    }

    std::string folderOf(int size) const { return root + "/folder-" + std::to_string(size); }
};

World& bareWorld() {
    static World* made = new World();  // the module stays loaded for the process
    return *made;
}

World& world() {
    World& w = bareWorld();
    w.loadModule();
    return w;
}

// One call of the callback on the folder of `size` entries; the menu it gave is dropped untimed.
struct Call {
    bool background;
    int size;
};

Clock::duration timeCall(const Call& call) {
    World& w = world();
    const std::string folder = w.folderOf(call.size);
    FileInfo* target =
        call.background ? standIn(folder, true) : standIn(folder + "/entry-0", false);
    GList* files = call.background ? nullptr : g_list_append(nullptr, target);
    const auto start = Clock::now();
    GList* items =
        call.background ? backgroundItems(w.provider, target) : fileItems(w.provider, files);
    const auto end = Clock::now();
    if (items == nullptr && call.size > 0)
        throw std::runtime_error("no menu");
    g_list_free_full(items, g_object_unref);
    g_list_free(files);
    g_object_unref(target);
    // The file manager's main loop turns between its calls: what the module posted runs there.
    runPending();
    return end - start;
}

// The process's resident memory now (VmRSS), in bytes.
double residentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) * 1024;
    }
    return 0;
}

// What loading the module, starting it and asking it for menus adds to the process, beside the
// same process doing the floor's reads instead. Each runs once, before any other row loads the
// module, so the memory row must come first.
// The module loads once, so each is measured in the first repetition and reported in every one.
void memoryOfModule(benchmark::State& state) {
    static double added = -1;
    for (auto _ : state) {
        if (added < 0) {
            bareWorld();
            const double before = residentBytes();
            world();
            for (int i = 0; i < 20; ++i) {
                timeCall({false, 10000});
                timeCall({true, 10000});
            }
            added = residentBytes() - before;
        }
    }
    state.counters["resident_bytes"] = added;
}

void memoryOfFloor(benchmark::State& state) {
    static double added = -1;
    for (auto _ : state) {
        if (added < 0) {
            bareWorld();
            const double before = residentBytes();
            for (int i = 0; i < 20; ++i)
                benchmark::DoNotOptimize(readFolderAndList(bareWorld().folderOf(10000)));
            added = residentBytes() - before;
        }
    }
    state.counters["resident_bytes"] = added;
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

// A first background menu leaves its folder's scan to a worker (in the file managers that can be
// told to ask again); it is let finish, untimed, so that it disturbs neither the next floor nor
// the next call.
void letScanFinish(Clock::duration floor) {
    g_usleep(static_cast<gulong>(
        2 * std::chrono::duration_cast<std::chrono::microseconds>(floor).count() + 5000));
    runPending();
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
        const auto read = Clock::now() - floorStart;
        floor += read;
        const auto took = timeCall({background, size});
        subject += took;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        if (background)
            letScanFinish(read);
    }
    report(state, subject, floor);
}

void repeatedBesideEmpty(benchmark::State& state, std::vector<bool> calls) {
    const int size = static_cast<int>(state.range(0));
    for (const bool background : calls) {
        timeCall({background, size});
        timeCall({background, 0});
    }
    Clock::duration subject{};
    Clock::duration floor{};
    for (auto _ : state) {
        Clock::duration took{};
        for (const bool background : calls) {
            floor += timeCall({background, 0});
            took += timeCall({background, size});
        }
        subject += took;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
    report(state, subject, floor);
}

[[maybe_unused]] void openFolderBesideRead(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const std::string folder = world().folderOf(size);
    int turn = 0;
    Clock::duration subject{};
    Clock::duration floor{};
    for (auto _ : state) {
        // A folder not seen before: what the module remembers of it no longer holds.
        changeFolder(size, turn);
        // Past the tick of the change, as a folder opened is seldom changed the moment before.
        g_usleep(30000);
        const auto floorStart = Clock::now();
        benchmark::DoNotOptimize(readFolderAndList(folder));
        const auto read = Clock::now() - floorStart;
        floor += read;
        Clock::duration took{};
        for (int i = 0; i < 3; ++i) {
            took += timeCall({false, size});
            took += timeCall({true, size});
        }
        subject += took;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        letScanFinish(read);
    }
    report(state, subject, floor);
}

std::string sizeText(int size) {
    return std::to_string(size / 1000) + "k";
}

void registerAll() {
    const std::string front = KV_FRONT_NAME;
    const std::string title = KV_FRONT_TITLE;
    // A first menu's floor reads the whole folder, untimed by the row's own clock, so those rows
    // run a fixed number of times rather than until the menus alone add up to the minimum time.
    const auto add = [](const std::string& name, std::function<void(benchmark::State&)> run,
                        std::vector<int> sizes, int iterations = 0) {
        auto* bench = benchmark::RegisterBenchmark(name.c_str(), run);
        for (const int size : sizes)
            bench->Arg(size);
        if (iterations > 0)
            bench->Iterations(iterations);
        KvBench::addMinimum(bench)->UseManualTime()->Unit(benchmark::kMicrosecond);
    };
    benchmark::RegisterBenchmark((front + "/memory/floor").c_str(), memoryOfFloor)->Iterations(1);
    benchmark::RegisterBenchmark((front + "/memory/module").c_str(), memoryOfModule)->Iterations(1);
    for (const bool background : {false, true}) {
        const std::string kind = background ? "background" : "items";
        add(
            front + "/" + kind + "/first",
            [background](benchmark::State& s) { firstBesideRead(s, background); }, {10000, 100000},
            20);
        add(front + "/" + kind + "/repeated",
            [background](benchmark::State& s) { repeatedBesideEmpty(s, {background}); },
            {10000, 100000});
    }
#if defined(KV_FRONT_NAUTILUS)
    add(front + "/selectionChange",
        [](benchmark::State& s) {
            repeatedBesideEmpty(s, {false, true});
        },
        {100000});
    add(front + "/openFolder", openFolderBesideRead, {100000}, 10);
#endif

    for (const int size : {10000, 100000}) {
        const std::string n = std::to_string(size);
        KvBench::addRow({front + "/items/first/" + n,
                         title + ": first items menu, " + sizeText(size) + " entries",
                         "readdir + .hidden read", "≤ 1.2×"});
        KvBench::addRow({front + "/background/first/" + n,
                         title + ": first background menu, " + sizeText(size) + " entries",
                         "readdir + .hidden read", "≤ 1.2×"});
        KvBench::addRow({front + "/items/repeated/" + n,
                         title + ": items menu again, " + sizeText(size) + " entries",
                         "the same on an empty folder", "≤ 50 µs"});
        KvBench::addRow({front + "/background/repeated/" + n,
                         title + ": background menu again, " + sizeText(size) + " entries",
                         "the same on an empty folder", "≤ 50 µs"});
    }
    KvBench::addBytesRow({front + "/memory/module",
                          title + ": resident memory the module adds (loaded, started, 40 menus)",
                          "the same process reading the folder instead", "≤ 4 MB"},
                         front + "/memory/floor", "resident_bytes");
#if defined(KV_FRONT_NAUTILUS)
    KvBench::addRow({front + "/selectionChange/100000",
                     "GNOME Files: one selection change (items + background), 100k entries",
                     "the same on an empty folder", "≤ 0.1 ms"});
    KvBench::addRow({front + "/openFolder/100000",
                     "GNOME Files: opening a 100k folder (3 items + 3 background calls)",
                     "readdir + .hidden read", "≤ 1 ms"});
#endif
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    return KvBench::runMain(argc, argv);
}
