// SPDX-License-Identifier: MIT
#include "host/src/gio_desktop.h"

#include <gio/gdesktopappinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

#include "host/src/bus_activation.h"
#include "host/src/host_dialogs.h"
#include "host/src/launch_watch.h"

#include "linux/thread_handoff.h"
#include "linux/valid_text.h"
#include "menu_kit/messaging/finder_menu_contract.h"

namespace KorvaneHost {
namespace {

namespace GLibHandles = KorvaneLinux::GLibHandles;

// Milliseconds showFolder waits for the file manager's reply on the bus. The calling thread stands
// still meanwhile, so this is also how long the default application may have to wait for its turn.
constexpr int kCallTimeoutMs = 5000;

// Takes ownership of `error`, so a caller must not free it or read it afterwards. Null gives
// "unknown error".
std::string takeMessage(GError* error) {
    GLibHandles::Error owned(error);
    return owned ? owned->message : "unknown error";
}

// The host's environment for a child: without the marker of a quiet launch, which belongs to
// the host alone, and with the application's own variables on top.
gchar** childEnvironment(const Environment& extra) {
    gchar** environment = g_get_environ();
    // The g_environ functions consume the array they are given and may return another, so each
    // result must replace the old pointer.
    environment = g_environ_unsetenv(
        environment,
        std::string(FinderMenuKit::FinderMenuContract::quietLaunchEnvironment).c_str());
    for (const auto& [name, value] : extra) {
        environment = g_environ_setenv(environment, name.c_str(), value.c_str(), TRUE);
    }
    // The caller owns the array and its strings; spawn hands them to a Strv handle.
    return environment;
}

// A variable that is set but empty counts as no display.
bool hasDisplay() {
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

// Runs `work` on the main thread: at once when called there, else when the main loop comes to
// it.
void onMainThread(std::function<void()> work) {
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            // One run is enough. GLib then calls the deleter below, which frees the function
            // whether it ran at once or from the loop.
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(work)),
        [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

gboolean runOnce(gpointer work) {
    // Pairs with handOver on the same pointer in laterOnMainThread, and so comes before the work
    // is touched.
    KorvaneLinux::ThreadHandoff::takeOver(work);
    (*static_cast<std::function<void()>*>(work))();
    return G_SOURCE_REMOVE;
}

// Given to GLib as the source's destroy notify, so the work is freed after its run, and also if
// the source is removed before it ran.
void deleteWork(gpointer work) {
    delete static_cast<std::function<void()>*>(work);
}

// Runs `work` on the main thread when its loop comes to it, never on the calling thread: the
// default main context may have no owner between two turns of a loop, and would then run it at
// once on whichever thread asked.
void laterOnMainThread(std::function<void()> work) {
    auto* held = new std::function<void()>(std::move(work));
    // Must come before the source is added: from then on the main thread may run and delete the
    // work at any moment.
    KorvaneLinux::ThreadHandoff::handOver(held);
    // Default priority instead of the lower idle one, so that a busy loop does not put notices off
    // behind its other work.
    g_idle_add_full(G_PRIORITY_DEFAULT, runOnce, held, deleteWork);
}

void writeLogLine(const std::string& line) {
    std::fprintf(stderr, "korvane-host: %s\n", KorvaneLinux::validUTF8(line).c_str());
    std::fflush(stderr);
}

// Serves both as the outbox's fallback and as tell's way out when there is no bus. Without a
// display nothing is shown; tell has logged the notice by then.
void alert(const Notice& notice) {
    if (hasDisplay() && HostDialogs::start()) {
        HostDialogs::alert(notice);
    }
}

// What each child does between fork and exec.
struct ChildSetup {
    const char* folder = nullptr;  // after GLib's own change of folder (an entry's Path=)
    int outputReader = -1;         // LaunchErrorOutput::readerForChild()
};

// Runs in the forked child, where only async-signal-safe calls are allowed: no allocation, no
// locks, no logging.
void setUpChild(gpointer data) {
    const auto& setup = *static_cast<const ChildSetup*>(data);
    // The chosen folder is why the user clicked. A folder that has gone leaves the child where
    // it is.
    if (setup.folder && ::chdir(setup.folder) != 0) {
        // nothing more to do: the program starts where GLib put it
    }
    LaunchErrorOutput::keepReaderInChild(setup.outputReader);
}

// GIO calls this once for each process it starts. An Exec line with %f and three files starts
// three, one with %F a single one.
void collectChild(GDesktopAppInfo*, GPid child, gpointer children) {
    static_cast<std::vector<GPid>*>(children)->push_back(child);
}

// DO_NOT_REAP_CHILD leaves the exit status to be collected by whoever watches the launch; without
// it GLib would reap the child itself and the status would be lost.
constexpr GSpawnFlags kSpawnFlags = static_cast<GSpawnFlags>(
    G_SPAWN_SEARCH_PATH | G_SPAWN_STDIN_FROM_DEV_NULL | G_SPAWN_DO_NOT_REAP_CHILD);

}  // namespace

// The outbox gets the dialog and the log as plain functions, so it needs no pointer back to this
// object.
GioDesktop::GioDesktop(GDBusConnection* bus, int notificationTimeoutMs)
    : bus_(GLibHandles::ref(bus)),
      notifications_(bus != nullptr ? NotificationOutbox::create(bus, notificationTimeoutMs, alert,
                                                                 writeLogLine)
                                    : nullptr) {}

// Failures known at once are settled before this returns; after a successful start `settled`
// belongs to watchLaunch.
void GioDesktop::spawn(const std::vector<std::string>& argv, const Environment& extra,
                       const std::string& workingDirectory, LaunchSettled settled) {
    if (argv.empty() || argv.front().empty()) {
        settled(KorvaneLinux::Status::failure("no program to start"));
        return;
    }
    std::vector<gchar*> arguments;
    for (const std::string& argument : argv) {
        // Borrowed pointers: `argv` must outlive the call below. The cast only suits GLib's
        // signature. No shell reads the arguments, so "; touch x" stays one argument.
        arguments.push_back(const_cast<gchar*>(argument.c_str()));
    }
    // GLib finds the end of the list by this null: three arguments make four entries.
    arguments.push_back(nullptr);
    const GLibHandles::Strv environment(childEnvironment(extra));
    LaunchErrorOutput output;
    ChildSetup setup;
    setup.outputReader = output.readerForChild();
    GError* error = nullptr;
    GPid child = 0;
    // The folder goes to GLib here, not to ChildSetup, so a folder that cannot be entered fails
    // the launch; launchDesktopEntry ignores that case. The two -1 leave standard input and output
    // without a descriptor of ours, and programEnd() becomes the child's error output.
    const gboolean started = g_spawn_async_with_pipes_and_fds(
        workingDirectory.empty() ? nullptr : workingDirectory.c_str(), arguments.data(),
        environment.get(), kSpawnFlags, setUpChild, &setup, -1, -1, output.programEnd(), nullptr,
        nullptr, 0, &child, nullptr, nullptr, nullptr, &error);
    if (!started) {
        settled(KorvaneLinux::Status::failure(takeMessage(error)));
        return;
    }
    // A start without error only means that the program was executed. Whether it counts as started
    // is decided by watching it.
    watchLaunch({child}, std::move(output), argv.front(), std::move(settled));
}

void GioDesktop::launchDesktopEntry(const std::string& entryPath,
                                    const std::vector<std::string>& files, const Environment& extra,
                                    const std::string& workingDirectory, LaunchSettled settled) {
    // Null stands for several cases, among them a missing file, an entry that is not an
    // application and one whose program is not installed.
    const GLibHandles::Object<GDesktopAppInfo> app(
        g_desktop_app_info_new_from_filename(entryPath.c_str()));
    if (!app) {
        settled(KorvaneLinux::Status::failure("not a desktop entry that can be launched: " +
                                              entryPath));
        return;
    }
    // Without a bus such an entry falls through and is started by its Exec line.
    if (bus_ && g_desktop_app_info_get_boolean(app.get(), "DBusActivatable")) {
        // Such an application runs as the bus starts it: neither the folder nor the variables
        // of a launch reach it, as they would not through GIO either.
        std::vector<std::string> uris;
        for (const std::string& file : files) {
            const GLibHandles::Object<GFile> location(g_file_new_for_commandline_arg(file.c_str()));
            uris.push_back(GLibHandles::takeString(g_file_get_uri(location.get())));
        }
        // A std::function must be copyable, hence the shared pointer. Its own reference keeps the
        // connection alive should the desktop go before the work runs.
        auto bus = std::shared_ptr<GDBusConnection>(
            static_cast<GDBusConnection*>(g_object_ref(bus_.get())), g_object_unref);
        onMainThread([bus, id = applicationIDOf(entryPath), uris = std::move(uris),
                      settled = std::move(settled)]() mutable {
            activateOverBus(bus.get(), id, uris, std::move(settled));
        });
        return;
    }
    const GLibHandles::Object<GAppLaunchContext> context(g_app_launch_context_new());
    // GIO builds the child's environment from this context, so the steps of childEnvironment are
    // repeated on it in the same order: marker out first, then the additions.
    g_app_launch_context_unsetenv(
        context.get(),
        std::string(FinderMenuKit::FinderMenuContract::quietLaunchEnvironment).c_str());
    for (const auto& [name, value] : extra) {
        g_app_launch_context_setenv(context.get(), name.c_str(), value.c_str());
    }
    // Owns the strings that uriList merely points to. Growth of the vector moves the handles, not
    // the characters, so the list stays valid.
    std::vector<GLibHandles::Chars> uris;
    GList* uriList = nullptr;
    for (const std::string& file : files) {
        const GLibHandles::Object<GFile> location(g_file_new_for_commandline_arg(file.c_str()));
        uris.emplace_back(g_file_get_uri(location.get()));
        uriList = g_list_append(uriList, uris.back().get());
    }
    LaunchErrorOutput output;
    ChildSetup setup;
    // Set here because GIO's launch takes no folder argument. setUpChild enters it after GLib has
    // applied the entry's Path=.
    setup.folder = workingDirectory.empty() ? nullptr : workingDirectory.c_str();
    setup.outputReader = output.readerForChild();
    std::vector<GPid> children;
    GError* error = nullptr;
    const gboolean launched = g_desktop_app_info_launch_uris_as_manager_with_fds(
        app.get(), uriList, context.get(), kSpawnFlags, setUpChild, &setup, collectChild, &children,
        -1, -1, output.programEnd(), &error);
    // Frees the list's nodes alone; the strings belong to `uris`. Done before the check so that
    // both outcomes pass here.
    g_list_free(uriList);
    if (!launched) {
        settled(KorvaneLinux::Status::failure(takeMessage(error)));
        return;
    }
    watchLaunch(children, std::move(output), entryPath, std::move(settled));
}

bool GioDesktop::showFolder(const std::string& path) {
    // Null for a path that is not absolute.
    const GLibHandles::Chars uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
    if (!uri) {
        return false;
    }
    bool shown = false;
    if (bus_) {
        GVariantBuilder uris;
        g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
        g_variant_builder_add(&uris, "s", uri.get());
        GError* error = nullptr;
        // The signature "(ass)" is an array of URIs followed by a startup ID, left empty here.
        // Building the arguments consumes the builder, and the call consumes the arguments, so
        // neither is freed.
        const GLibHandles::Variant reply(g_dbus_connection_call_sync(
            bus_.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
            "org.freedesktop.FileManager1", "ShowFolders", g_variant_new("(ass)", &uris, ""),
            nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error));
        if (reply) {
            shown = true;
        } else {
            log("no file manager on the bus: " + takeMessage(error));
        }
    }
    if (!shown) {
        GError* error = nullptr;
        shown = g_app_info_launch_default_for_uri(uri.get(), nullptr, &error);
        if (!shown) {
            log("no default application for folders: " + takeMessage(error));
        }
    }
    return shown;
}

bool GioDesktop::showHiddenFiles() {
    struct Setting {
        const char* schema;
        const char* key;
    };
    // GTK 3's and GTK 4's file choosers; GNOME Files follows GTK's key, while older versions
    // read their own.
    static constexpr Setting settings[] = {
        {"org.gtk.Settings.FileChooser", "show-hidden"},
        {"org.gtk.gtk4.Settings.FileChooser", "show-hidden"},
        {"org.gnome.nautilus.preferences", "show-hidden-files"},
    };
    // Null when no schemas are installed at all.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    int changed = 0;
    for (const Setting& setting : settings) {
        const GLibHandles::Owned<GSettingsSchema, g_settings_schema_unref> schema(
            source != nullptr ? g_settings_schema_source_lookup(source, setting.schema, TRUE)
                              : nullptr);
        // The lookup comes first because GSettings aborts the whole program when asked for a
        // schema that is not installed, or to set a key its schema lacks.
        if (!schema) {
            continue;
        }
        if (g_settings_schema_has_key(schema.get(), setting.key)) {
            const GLibHandles::Object<GSettings> values(
                g_settings_new_full(schema.get(), nullptr, nullptr));
            // False when the key is not writable, for example locked by an administrator; it is
            // then not counted.
            if (g_settings_set_boolean(values.get(), setting.key, TRUE)) {
                ++changed;
            }
        }
    }
    // Writes are asynchronous; this waits until they are done, so that they survive a host that
    // exits right after.
    g_settings_sync();
    // One changed setting is enough: with only GTK 3's schema installed the count is 1 and the
    // result true.
    return changed > 0;
}

void GioDesktop::ask(const Question& question, Answered answered) {
    if (!hasDisplay()) {
        answered(Answer::cannotAsk);
        return;
    }
    // Names on disk need not be UTF-8; a GTK label takes only valid text.
    Question shown = question;
    shown.title = KorvaneLinux::validUTF8(shown.title);
    shown.body = KorvaneLinux::validUTF8(shown.body);
    onMainThread([question = std::move(shown), answered = std::move(answered)]() mutable {
        // A display variable may be set while the display cannot be reached, so starting the
        // dialogs can still fail here.
        if (!HostDialogs::start()) {
            answered(Answer::cannotAsk);
            return;
        }
        HostDialogs::ask(question, [answered = std::move(answered)](bool confirmed) {
            answered(confirmed ? Answer::yes : Answer::no);
        });
    });
}

void GioDesktop::tell(const Notice& notice) {
    // Logged at once on the calling thread, so a record remains even if the notice is never shown.
    log(notice.title + ": " + notice.body);
    // Holds its own share of the outbox and a copy of the notice, since both the caller's notice
    // and the desktop may be gone when this runs.
    laterOnMainThread([notifications = notifications_, notice = notice]() mutable {
        if (notifications) {
            notifications->send(std::move(notice));
        } else {
            alert(notice);
        }
    });
}

void GioDesktop::waitUntilTold() {
    // Notices from tell are still queued as sources at this point. They must run first, or the
    // outbox could look settled before it was given them.
    while (g_main_context_pending(nullptr)) {
        g_main_context_iteration(nullptr, FALSE);
    }
    // Blocks between events instead of spinning. Dialogs count too, as a notice may have ended in
    // one.
    while ((notifications_ && !notifications_->settled()) || HostDialogs::openCount() > 0) {
        g_main_context_iteration(nullptr, TRUE);
    }
}

void GioDesktop::log(const std::string& line) {
    writeLogLine(line);
}

}  // namespace KorvaneHost
