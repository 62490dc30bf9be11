// SPDX-License-Identifier: MIT
#pragma once

#include <gio/gio.h>

#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/src/shared_file_keeper.h"
#include "linux/glib_handles.h"

namespace KorvaneHost {

// Watches the shared directory and every folder above it up to the parent of the host's home
// and, soon after something happens to the key file, the configuration file, the lock or one of
// those folders, has the keeper look. Events come in bursts (a replacement is a write, a rename
// and a removal), so one look follows each burst.
//
// A monitor stays with the folder it was made on, wherever that folder goes: one moved to the
// trash with its parents tells nothing more about the place it left, and one made again at that
// place is another folder. So each folder of the chain is watched in its parent too, whatever
// removes or moves it is seen one level up, and after each look every folder that is not the
// one watched is watched anew. A look that put something back, or watched anew, is followed by
// another, since a removal still under way may take away what was just put back before its
// watch was there; one that failed is followed by a few more at most. Runs on the main context
// of the thread that creates it, and looks once at the start.
class SharedFileWatch {
  public:
    using Restored = std::function<void(const SharedFileKeeper::Outcome&)>;

    // `hostHome` is the topmost folder put back; `looked` is called after every look, with what
    // it found and did.
    SharedFileWatch(SharedFileKeeper& keeper, const std::string& hostHome, Restored looked);
    ~SharedFileWatch();
    SharedFileWatch(const SharedFileWatch&) = delete;
    SharedFileWatch& operator=(const SharedFileWatch&) = delete;

  private:
    // One folder of the chain, with the monitor on the folder that stood there when it was made.
    struct Level {
        KorvaneLinux::GLibHandles::Object<GFile> folder;
        KorvaneLinux::GLibHandles::Object<GFileMonitor> monitor;
        std::pair<dev_t, ino_t> watched{0, 0};
    };

    static void changed(GFileMonitor* monitor, GFile* file, GFile* other, GFileMonitorEvent event,
                        gpointer self);
    static gboolean look(gpointer self);
    void watch(Level& level);
    // Watches anew each folder that is not the one watched; whether there was one.
    bool watchWhatMoved();
    bool concerns(std::size_t level, GFile* file, GFile* other, GFileMonitorEvent event) const;
    void lookSoon();

    SharedFileKeeper& keeper_;
    Restored looked_;
    // From the host home's parent down to the shared directory.
    std::vector<Level> levels_;
    guint pendingLook_ = 0;
    // Looks in a row that failed; bounded, so that a directory that can never be made does not
    // keep the host busy.
    int failedInARow_ = 0;
};

}  // namespace KorvaneHost
