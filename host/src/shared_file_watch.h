#pragma once

#include <gio/gio.h>

#include <sys/types.h>

#include <functional>
#include <utility>

#include "host/src/shared_file_keeper.h"
#include "linux/glib_handles.h"

namespace KorvaneHost {

// Watches the shared directory and, soon after something happens to the key file, the
// configuration file or the directory itself, has the keeper look. Events come in bursts (a
// replacement is a write, a rename and a removal), so one look follows each burst. Runs on the
// main context of the thread that creates it.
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
    static gboolean look(gpointer self);
    void watch();

    SharedFileKeeper& keeper_;
    Restored looked_;
    KorvaneLinux::GLibHandles::Object<GFile> directory_;
    KorvaneLinux::GLibHandles::Object<GFileMonitor> monitor_;
    std::pair<dev_t, ino_t> watched_{0, 0};
    guint pendingLook_ = 0;
};

}  // namespace KorvaneHost
