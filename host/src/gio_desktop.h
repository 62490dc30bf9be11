// SPDX-License-Identifier: MIT
#pragma once

#include <gio/gio.h>

#include <mutex>
#include <optional>

#include "host/src/desktop.h"
#include "linux/glib_handles.h"

namespace KorvaneHost {

// The desktop over GLib, D-Bus and GTK: programs started with g_spawn and desktop entries
// through GIO, each in the chosen folder and watched for a moment, its exit status and its error
// output, so that one that fails at once is reported with what it said, and entries the bus starts
// by a call whose answer is awaited; folders shown through org.freedesktop.FileManager1;
// notifications through org.freedesktop.Notifications (started on demand by the bus), with the
// host's own dialog where no notification service answers; questions in the host's own dialog;
// hidden files through GSettings. Launches are watched, and dialogs shown, on the main thread, the
// one that iterates the default main context; the other calls may come from any one thread at a
// time.
class GioDesktop : public Desktop {
  public:
    // `bus` may be null: then nothing goes over D-Bus. The desktop holds its own reference.
    explicit GioDesktop(GDBusConnection* bus);
    GioDesktop(const GioDesktop&) = delete;
    GioDesktop& operator=(const GioDesktop&) = delete;

    void spawn(const std::vector<std::string>& argv, const Environment& extra,
               const std::string& workingDirectory, LaunchSettled settled) override;
    void launchDesktopEntry(const std::string& entryPath, const std::vector<std::string>& files,
                            const Environment& extra, const std::string& workingDirectory,
                            LaunchSettled settled) override;
    bool showFolder(const std::string& path) override;
    bool showHiddenFiles() override;
    void ask(const Question& question, Answered answered) override;
    void tell(const Notice& notice) override;
    void log(const std::string& line) override;

    // For a program about to end without its main loop: iterates the main context until every
    // dialog is closed. Call on the main thread.
    static void waitForDialogs();

    // How long a started program is watched: one that exits within it with an error status did
    // not start, and the last line of its error output says why.
    static constexpr unsigned kLaunchGraceMs = 2000;

  private:
    bool notify(const Notice& notice);

    KorvaneLinux::GLibHandles::Object<GDBusConnection> bus_;
    std::mutex capabilitiesLock_;
    std::optional<bool> serverShowsMarkup_;
};

}  // namespace KorvaneHost
