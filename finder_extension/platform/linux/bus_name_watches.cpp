// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/bus_name_watches.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "linux/main_context_scope.h"
#include "linux/session_bus.h"
#include "linux/thread_handoff.h"

namespace KorvaneFinderSync {

struct BusNameWatches::Watch {
    std::string name;
    bool started = false;  // guarded by Shared::mutex
    // Written by the watch's callbacks on the main thread, read by any thread.
    std::atomic<bool> owned{false};
};

struct BusNameWatches::Shared {
    GDBusConnection* connection = nullptr;  // referenced
    GMainContext* context = nullptr;        // referenced

    std::mutex mutex;  // guards the fields below
    std::map<std::string, std::shared_ptr<Watch>, std::less<>> watches;
    std::vector<guint> watchIDs;
    bool closed = false;

    ~Shared() {
        g_main_context_unref(context);
        if (connection != nullptr)
            g_object_unref(connection);
    }
};

namespace {

using WatchRef = std::shared_ptr<BusNameWatches::Watch>;

// The reference is made where the watch starts and handed to GDBus, which calls back with it on
// the main context's thread.
void onAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer data) {
    KorvaneLinux::ThreadHandoff::takeOver(data);
    (*static_cast<WatchRef*>(data))->owned.store(true, std::memory_order_release);
}

void onVanished(GDBusConnection*, const gchar*, gpointer data) {
    KorvaneLinux::ThreadHandoff::takeOver(data);
    (*static_cast<WatchRef*>(data))->owned.store(false, std::memory_order_release);
}

void deleteWatchRef(gpointer data) {
    KorvaneLinux::ThreadHandoff::takeOver(data);
    delete static_cast<WatchRef*>(data);
}

bool isWellKnownName(const std::string& name) {
    return g_dbus_is_name(name.c_str()) && !g_dbus_is_unique_name(name.c_str());
}

}  // namespace

BusNameWatches::BusNameWatches(GDBusConnection* connection, GMainContext* mainContext)
    : shared_(std::make_shared<Shared>()) {
    shared_->connection =
        connection != nullptr ? G_DBUS_CONNECTION(g_object_ref(connection)) : nullptr;
    shared_->context =
        g_main_context_ref(mainContext != nullptr ? mainContext : g_main_context_default());
}

BusNameWatches::~BusNameWatches() {
    std::vector<guint> ids;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->closed = true;
        ids.swap(shared_->watchIDs);
    }
    for (const guint id : ids)
        g_bus_unwatch_name(id);
}

bool BusNameWatches::hasOwner(std::string_view name) {
    const std::string busName(name);
    if (shared_->connection == nullptr || !isWellKnownName(busName))
        return false;
    // A watch pays off only for a process that asks again, so the first question about a name
    // only notes it and the second starts the watch: a program that asks once (a terminal
    // command) makes no more bus calls than the question itself.
    std::shared_ptr<Watch> watch;
    bool startNow = false;
    {
        std::lock_guard lock(shared_->mutex);
        if (const auto found = shared_->watches.find(busName); found != shared_->watches.end()) {
            watch = found->second;
            startNow = !watch->started && !shared_->closed;
            watch->started = true;
        } else if (!shared_->closed) {
            watch = std::make_shared<Watch>();
            watch->name = busName;
            shared_->watches.emplace(busName, watch);
        }
    }
    if (startNow) {
        // The watch's callbacks go to the context that is the thread's default when it starts.
        KorvaneLinux::registerInMainContext(shared_->context, [shared = shared_, watch] {
            {
                std::lock_guard lock(shared->mutex);
                if (shared->closed)
                    return;
            }
            auto* ref = new WatchRef(watch);
            KorvaneLinux::ThreadHandoff::handOver(ref);
            const guint id = g_bus_watch_name_on_connection(
                shared->connection, watch->name.c_str(), G_BUS_NAME_WATCHER_FLAGS_NONE, onAppeared,
                onVanished, ref, deleteWatchRef);
            bool kept = false;
            {
                std::lock_guard lock(shared->mutex);
                kept = !shared->closed;
                if (kept)
                    shared->watchIDs.push_back(id);
            }
            if (!kept)
                g_bus_unwatch_name(id);
        });
    }
    if (watch && watch->owned.load(std::memory_order_acquire))
        return true;
    // Not seen owned: the watch may not have answered yet, or the name may have been claimed a
    // moment ago. Only the bus knows.
    return KorvaneLinux::SessionBus::nameHasOwner(shared_->connection, busName);
}

}  // namespace KorvaneFinderSync
