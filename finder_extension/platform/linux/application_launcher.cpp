// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/application_launcher.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <unistd.h>

#include "linux/glib_handles.h"

namespace KorvaneFinderSync::ApplicationLauncher {
namespace {

// Loads a desktop entry, puts the extra variables on a launch context and spawns the entry's
// program from it, reporting failure as a Status with a message. The variables live on the
// context, so this process's own environment is not changed. startOwnSession is the child setup
// function: it runs in the child between fork and exec, so it may only make calls that are allowed
// there, as setsid is.
void startOwnSession(gpointer) {
    setsid();
}

}  // namespace

KorvaneLinux::Status launch(const std::string& desktopEntryPath,
                            const std::map<std::string, std::string>& environment) {
    // Null covers more than a missing or malformed file: GLib also refuses an entry whose program
    // is not installed.
    KorvaneLinux::GLibHandles::Object<GDesktopAppInfo> application(
        g_desktop_app_info_new_from_filename(desktopEntryPath.c_str()));
    if (!application)
        return KorvaneLinux::Status::failure("The application's desktop entry " + desktopEntryPath +
                                             " cannot be used.");
    // The plain GIO context supplies no startup notification id, unlike the context classes of a
    // display toolkit.
    KorvaneLinux::GLibHandles::Object<GAppLaunchContext> context(g_app_launch_context_new());
    for (const auto& [name, value] : environment)
        g_app_launch_context_setenv(context.get(), name.c_str(), value.c_str());

    GError* failure = nullptr;
    // The path search lets an entry name its program without a directory. Standard input needs no
    // flag, as GLib connects it to /dev/null unless told to inherit it.
    const auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL |
                                                G_SPAWN_STDERR_TO_DEV_NULL);
    // The "as manager" form always spawns; the plain launch would activate a bus-activatable
    // application over the bus instead, without our variables.
    const bool launched = g_desktop_app_info_launch_uris_as_manager(
        application.get(), nullptr, context.get(), flags, startOwnSession, nullptr, nullptr,
        nullptr, &failure);
    // Takes over the error straight after the call, before either return. It stays empty if GLib
    // reported none, hence the fallback message below.
    KorvaneLinux::GLibHandles::Error error(failure);
    if (!launched)
        return KorvaneLinux::Status::failure(error ? std::string(error->message)
                                                   : std::string("The application did not start."));
    return KorvaneLinux::Status::success();
}

}  // namespace KorvaneFinderSync::ApplicationLauncher
