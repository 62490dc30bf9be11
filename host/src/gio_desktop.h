// SPDX-License-Identifier: MIT
#pragma once

#include <gio/gio.h>

#include <memory>

#include "host/src/desktop.h"
#include "host/src/notification_outbox.h"
#include "linux/glib_handles.h"

namespace KorvaneHost {

// The desktop over GLib, D-Bus and GTK: programs started with g_spawn and desktop entries
// through GIO, each in the chosen folder and watched for a moment, its exit status and its error
// output, so that one that fails at once is reported with what it said, and entries the bus starts
// by a call whose answer is awaited; folders shown through org.freedesktop.FileManager1;
// notifications through org.freedesktop.Notifications (started on demand by the bus), sent from
// the main thread without waiting for them, with the host's own dialog where no notification
// service takes them; questions in the host's own dialog; hidden files through GSettings.
// Launches are watched, notices sent and dialogs shown on the main thread, the one that iterates
// the default main context; the other calls may come from any one thread at a time.
class GioDesktop : public Desktop {
  public:
    // How long a notification service has to answer a call. One that answers at all does so at
    // once; the bus queues a call to one it is still starting, which shows the notice when it
    // runs.
    static constexpr int kNotificationTimeoutMs = 3000;

    // `bus` may be null: then nothing goes over D-Bus. The desktop holds its own reference.
    explicit GioDesktop(GDBusConnection* bus, int notificationTimeoutMs = kNotificationTimeoutMs);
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
    // notice has gone out and every dialog is closed. Call on the main thread.
    void waitUntilTold();

    // How long a started program is watched: one that exits within it with an error status did
    // not start, and the last line of its error output says why.
    static constexpr unsigned kLaunchGraceMs = 2000;

  private:
    KorvaneLinux::GLibHandles::Object<GDBusConnection> bus_;
    // Null without a bus.
    const std::shared_ptr<NotificationOutbox> notifications_;
};

}  // namespace KorvaneHost
