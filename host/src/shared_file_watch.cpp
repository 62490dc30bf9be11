#include "host/src/shared_file_watch.h"

#include <sys/stat.h>

#include <string>

#include "menu_kit/messaging/finder_menu_contract.h"

namespace KorvaneHost {
namespace {

namespace Contract = FinderMenuKit::FinderMenuContract;

// Long enough to take in the rest of a burst, short enough that the next click finds the files.
constexpr guint kSettleMs = 100;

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
      directory_(g_file_new_for_path(keeper.sharedDirectory().c_str())) {
    watch();
}

SharedFileWatch::~SharedFileWatch() {
    if (pendingLook_ != 0) {
        g_source_remove(pendingLook_);
    }
    if (monitor_) {
        g_signal_handlers_disconnect_by_data(monitor_.get(), this);
        g_file_monitor_cancel(monitor_.get());
    }
}

void SharedFileWatch::watch() {
    if (monitor_) {
        g_signal_handlers_disconnect_by_data(monitor_.get(), this);
        g_file_monitor_cancel(monitor_.get());
    }
    watched_ = identityOf(keeper_.sharedDirectory());
    monitor_.reset(
        g_file_monitor_directory(directory_.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr));
    if (monitor_) {
        g_signal_connect(monitor_.get(), "changed", G_CALLBACK(changed), this);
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
    if (watch.pendingLook_ == 0) {
        watch.pendingLook_ = g_timeout_add(kSettleMs, look, self);
    }
}

gboolean SharedFileWatch::look(gpointer self) {
    auto& watch = *static_cast<SharedFileWatch*>(self);
    watch.pendingLook_ = 0;
    const SharedFileKeeper::Outcome outcome = watch.keeper_.check();
    // A directory made anew is another directory: the old monitor watches nothing now.
    if (identityOf(watch.keeper_.sharedDirectory()) != watch.watched_) {
        watch.watch();
    }
    watch.looked_(outcome);
    return G_SOURCE_REMOVE;
}

}  // namespace KorvaneHost
