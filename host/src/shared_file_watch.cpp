// SPDX-License-Identifier: MIT
#include "host/src/shared_file_watch.h"

#include <sys/stat.h>

#include <string>

#include "menu_kit/messaging/finder_menu_contract.h"

namespace KorvaneHost {
namespace {

namespace Contract = FinderMenuKit::FinderMenuContract;

// Long enough to take in the rest of a burst, short enough that the next click finds the files.
constexpr guint kSettleMs = 100;
constexpr int kMostLooksInARow = 5;

bool isWatchedName(GFile* file) {
    if (file == nullptr) {
        return false;
    }
    const KorvaneLinux::GLibHandles::Chars name(g_file_get_basename(file));
    return name && (name.get() == Contract::keyFileName || name.get() == Contract::configFileName);
}

// Which directory stands at the path now; none when nothing does.
std::pair<dev_t, ino_t> identityOf(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return {0, 0};
    }
    return {info.st_dev, info.st_ino};
}

}  // namespace

SharedFileWatch::SharedFileWatch(SharedFileKeeper& keeper, Restored looked)
    : keeper_(keeper),
      looked_(std::move(looked)),
      directory_(g_file_new_for_path(keeper.sharedDirectory().c_str())),
      parent_(g_file_get_parent(directory_.get())) {
    watch();
}

SharedFileWatch::~SharedFileWatch() {
    if (pendingLook_ != 0) {
        g_source_remove(pendingLook_);
    }
    for (GFileMonitor* monitor : {monitor_.get(), parentMonitor_.get()}) {
        if (monitor != nullptr) {
            g_signal_handlers_disconnect_by_data(monitor, this);
            g_file_monitor_cancel(monitor);
        }
    }
}

void SharedFileWatch::watch() {
    for (GFileMonitor* monitor : {monitor_.get(), parentMonitor_.get()}) {
        if (monitor != nullptr) {
            g_signal_handlers_disconnect_by_data(monitor, this);
            g_file_monitor_cancel(monitor);
        }
    }
    watched_ = identityOf(keeper_.sharedDirectory());
    monitor_.reset(
        g_file_monitor_directory(directory_.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr));
    if (monitor_) {
        g_signal_connect(monitor_.get(), "changed", G_CALLBACK(changed), this);
    }
    if (parent_) {
        const KorvaneLinux::GLibHandles::Chars parentPath(g_file_get_path(parent_.get()));
        parentWatched_ = parentPath ? identityOf(parentPath.get()) : std::pair<dev_t, ino_t>{};
        parentMonitor_.reset(
            g_file_monitor_directory(parent_.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr));
        if (parentMonitor_) {
            g_signal_connect(parentMonitor_.get(), "changed", G_CALLBACK(parentChanged), this);
        }
    }
}

void SharedFileWatch::lookSoon() {
    if (pendingLook_ == 0) {
        pendingLook_ = g_timeout_add(kSettleMs, look, this);
    }
}

void SharedFileWatch::changed(GFileMonitor*, GFile* file, GFile* other, GFileMonitorEvent event,
                              gpointer self) {
    auto& watch = *static_cast<SharedFileWatch*>(self);
    const bool directoryItself = g_file_equal(file, watch.directory_.get());
    if (!directoryItself && !isWatchedName(file) && !isWatchedName(other)) {
        return;
    }
    if (event == G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT ||
        event == G_FILE_MONITOR_EVENT_ATTRIBUTE_CHANGED) {
        return;
    }
    watch.lookSoon();
}

void SharedFileWatch::parentChanged(GFileMonitor*, GFile* file, GFile* other,
                                    GFileMonitorEvent event, gpointer self) {
    auto& watch = *static_cast<SharedFileWatch*>(self);
    // The shared directory as an entry of its parent (removed, renamed, replaced), or the parent
    // itself gone.
    const bool relevant = g_file_equal(file, watch.directory_.get()) ||
                          (other != nullptr && g_file_equal(other, watch.directory_.get())) ||
                          g_file_equal(file, watch.parent_.get());
    if (!relevant || event == G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT) {
        return;
    }
    watch.lookSoon();
}

gboolean SharedFileWatch::look(gpointer self) {
    auto& watch = *static_cast<SharedFileWatch*>(self);
    watch.pendingLook_ = 0;
    const SharedFileKeeper::Outcome outcome = watch.keeper_.check();
    // A directory made anew is another directory: the old monitors watch nothing now.
    const KorvaneLinux::GLibHandles::Chars parentPath(
        watch.parent_ ? g_file_get_path(watch.parent_.get()) : nullptr);
    if (identityOf(watch.keeper_.sharedDirectory()) != watch.watched_ ||
        (parentPath && identityOf(parentPath.get()) != watch.parentWatched_)) {
        watch.watch();
    }
    watch.looked_(outcome);
    if ((outcome.restoredAny() || !outcome.problems.empty()) &&
        ++watch.looksInARow_ < kMostLooksInARow) {
        watch.lookSoon();
    } else if (!outcome.restoredAny() && outcome.problems.empty()) {
        watch.looksInARow_ = 0;
    }
    return G_SOURCE_REMOVE;
}

}  // namespace KorvaneHost
