#pragma once

#include <gio/gio.h>

#include "host/src/desktop.h"
#include "linux/glib_handles.h"

namespace KorvaneHost {

// The desktop over GLib and D-Bus: programs started with g_spawn, desktop entries through GIO,
// folders shown through org.freedesktop.FileManager1, notifications through
// org.freedesktop.Notifications, questions through zenity, hidden files through GSettings.
// Safe to use from any one thread at a time.
class GioDesktop : public Desktop {
  public:
    // `bus` may be null: then nothing goes over D-Bus. The desktop holds its own reference.
    explicit GioDesktop(GDBusConnection* bus);
    GioDesktop(const GioDesktop&) = delete;
    GioDesktop& operator=(const GioDesktop&) = delete;

    std::optional<std::string> spawn(const std::vector<std::string>& argv,
                                     const Environment& extra) override;
    std::optional<std::string> launchDesktopEntry(const std::string& entryPath,
                                                  const std::vector<std::string>& files,
                                                  const Environment& extra) override;
    bool showFolder(const std::string& path) override;
    bool showHiddenFiles() override;
    Answer confirm(const std::string& question) override;
    void tell(const std::string& message) override;
    void log(const std::string& line) override;

  private:
    bool busNameHasOwner(const char* name);

    KorvaneLinux::GLibHandles::Object<GDBusConnection> bus_;
};

}  // namespace KorvaneHost
