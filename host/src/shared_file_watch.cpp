// SPDX-License-Identifier: MIT
#include "host/src/shared_file_watch.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "host/shared_state/shared_files.h"
#include "menu_kit/messaging/finder_menu_contract.h"

namespace KorvaneHost {
namespace {

namespace Contract = FinderMenuKit::FinderMenuContract;
using KorvaneLinux::GLibHandles::Object;

// Long enough to take in the rest of a burst, short enough that the next click finds the files.
constexpr guint kSettleMs = 100;
constexpr int kMostFailedInARow = 5;
// Far more folders than the shared directory lies below the host's home.
constexpr std::size_t kMostLevels = 32;

bool isWatchedName(GFile* file) {
    if (file == nullptr) {
        return false;
    }
    const KorvaneLinux::GLibHandles::Chars name(g_file_get_basename(file));
    return name && (name.get() == Contract::keyFileName || name.get() == Contract::configFileName ||
                    std::string_view(name.get()) == kConfigLockName);
}

// Which folder stands at the place now; none when nothing does.
std::pair<dev_t, ino_t> identityOf(GFile* folder) {
    const KorvaneLinux::GLibHandles::Chars path(g_file_get_path(folder));
    struct stat info {};
    if (!path || ::lstat(path.get(), &info) != 0) {
        return {0, 0};
    }
    return {info.st_dev, info.st_ino};
}

void stop(GFileMonitor* monitor, gpointer self) {
    if (monitor != nullptr) {
        g_signal_handlers_disconnect_by_data(monitor, self);
        g_file_monitor_cancel(monitor);
    }
}

}  // namespace

SharedFileWatch::SharedFileWatch(SharedFileKeeper& keeper, const std::string& hostHome,
                                 Restored looked)
    : keeper_(keeper), looked_(std::move(looked)) {
    const Object<GFile> home(g_file_new_for_path(hostHome.c_str()));
    Object<GFile> folder(g_file_new_for_path(keeper.sharedDirectory().c_str()));
    std::vector<Object<GFile>> upwards;
    bool reachedHome = false;
    while (folder && upwards.size() < kMostLevels) {
        reachedHome = reachedHome || g_file_equal(folder.get(), home.get());
        Object<GFile> parent(g_file_get_parent(folder.get()));
        upwards.push_back(std::move(folder));
        if (reachedHome) {
            // The home's parent, where the home itself is removed or moved.
            if (parent) {
                upwards.push_back(std::move(parent));
            }
            break;
        }
        folder = std::move(parent);
    }
    for (auto it = upwards.rbegin(); it != upwards.rend(); ++it) {
        levels_.push_back(Level{std::move(*it), nullptr, {0, 0}});
    }
    for (Level& level : levels_) {
        watch(level);
    }
    // Whatever happened before the watches were there, a lock left broken by a host that
    // stopped included.
    lookSoon();
}

SharedFileWatch::~SharedFileWatch() {
    if (pendingLook_ != 0) {
        g_source_remove(pendingLook_);
    }
    for (Level& level : levels_) {
        stop(level.monitor.get(), this);
    }
}

void SharedFileWatch::watch(Level& level) {
    stop(level.monitor.get(), this);
    // Taken before the monitor is made: a folder replaced in between is watched anew after the
    // next look, never taken for the one watched.
    level.watched = identityOf(level.folder.get());
    level.monitor.reset(
        g_file_monitor_directory(level.folder.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr));
    if (level.monitor) {
        g_signal_connect(level.monitor.get(), "changed", G_CALLBACK(changed), this);
    }
}

bool SharedFileWatch::watchWhatMoved() {
    bool any = false;
    for (Level& level : levels_) {
        if (identityOf(level.folder.get()) != level.watched) {
            watch(level);
            any = true;
        }
    }
    return any;
}

void SharedFileWatch::lookSoon() {
    if (pendingLook_ == 0) {
        pendingLook_ = g_timeout_add(kSettleMs, look, this);
    }
}

bool SharedFileWatch::concerns(std::size_t level, GFile* file, GFile* other,
                               GFileMonitorEvent event) const {
    if (event == G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT) {
        return false;
    }
    GFile* folder = levels_[level].folder.get();
    const bool last = level + 1 == levels_.size();
    if (file != nullptr && g_file_equal(file, folder)) {
        // The shared directory's own mode is the keeper's to look at, not a reason to look.
        return !last || event != G_FILE_MONITOR_EVENT_ATTRIBUTE_CHANGED;
    }
    if (last) {
        return event != G_FILE_MONITOR_EVENT_ATTRIBUTE_CHANGED &&
               (isWatchedName(file) || isWatchedName(other));
    }
    // Of a folder above, only the entry of the chain's next folder: removed, moved, replaced.
    GFile* next = levels_[level + 1].folder.get();
    return (file != nullptr && g_file_equal(file, next)) ||
           (other != nullptr && g_file_equal(other, next));
}

void SharedFileWatch::changed(GFileMonitor* monitor, GFile* file, GFile* other,
                              GFileMonitorEvent event, gpointer self) {
    auto& watch = *static_cast<SharedFileWatch*>(self);
    const auto level =
        std::find_if(watch.levels_.begin(), watch.levels_.end(),
                     [monitor](const Level& each) { return each.monitor.get() == monitor; });
    if (level != watch.levels_.end() &&
        watch.concerns(static_cast<std::size_t>(level - watch.levels_.begin()), file, other,
                       event)) {
        watch.lookSoon();
    }
}

gboolean SharedFileWatch::look(gpointer self) {
    auto& watch = *static_cast<SharedFileWatch*>(self);
    watch.pendingLook_ = 0;
    const SharedFileKeeper::Outcome outcome = watch.keeper_.check();
    const bool watchedAnew = watch.watchWhatMoved();
    watch.looked_(outcome);
    const bool failed = !outcome.problems.empty();
    watch.failedInARow_ = failed ? watch.failedInARow_ + 1 : 0;
    const bool didSomething = outcome.restoredAny() || outcome.clearedLock || watchedAnew;
    if (failed ? watch.failedInARow_ < kMostFailedInARow : didSomething) {
        watch.lookSoon();
    } else if (failed) {
        // Given up on until the next event, which starts a new count.
        watch.failedInARow_ = 0;
    }
    return G_SOURCE_REMOVE;
}

}  // namespace KorvaneHost
