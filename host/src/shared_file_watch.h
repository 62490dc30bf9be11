// SPDX-License-Identifier: MIT
#pragma once

#include <gio/gio.h>

#include <sys/types.h>

#include <functional>
#include <utility>

#include "host/src/shared_file_keeper.h"
#include "linux/glib_handles.h"

namespace KorvaneHost {

// Watches the shared directory and its parent and, soon after something happens to the key
// file, the configuration file or the directory itself, has the keeper look. Events come in
// bursts (a replacement is a write, a rename and a removal), so one look follows each burst.
// The parent is watched because a directory removed with everything around it may leave no
// event of its own; and a look that put something back, or could not, is followed by another,
// since a removal still under way may take away what was just put back. Runs on the main
// context of the thread that creates it.
class SharedFileWatch {
  public:
    using Restored = std::function<void(const SharedFileKeeper::Outcome&)>;

    // `looked` is called after every look, with what it found and did.
    SharedFileWatch(SharedFileKeeper& keeper, Restored looked);
    ~SharedFileWatch();
    SharedFileWatch(const SharedFileWatch&) = delete;
    SharedFileWatch& operator=(const SharedFileWatch&) = delete;

  private:
    static void changed(GFileMonitor*, GFile* file, GFile* other, GFileMonitorEvent event,
                        gpointer self);
    static void parentChanged(GFileMonitor*, GFile* file, GFile* other, GFileMonitorEvent event,
                              gpointer self);
    static gboolean look(gpointer self);
    void watch();
    void lookSoon();

    SharedFileKeeper& keeper_;
    Restored looked_;
    KorvaneLinux::GLibHandles::Object<GFile> directory_;
    KorvaneLinux::GLibHandles::Object<GFileMonitor> monitor_;
    KorvaneLinux::GLibHandles::Object<GFile> parent_;
    KorvaneLinux::GLibHandles::Object<GFileMonitor> parentMonitor_;
    std::pair<dev_t, ino_t> watched_{0, 0};
    std::pair<dev_t, ino_t> parentWatched_{0, 0};
    guint pendingLook_ = 0;
    // Looks in a row that found something to put back or failed; bounded, so that a directory
    // that can never be made does not keep the host busy.
    int looksInARow_ = 0;
};

}  // namespace KorvaneHost
