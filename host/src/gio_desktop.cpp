#include "host/src/gio_desktop.h"

#include <gio/gdesktopappinfo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "menu_kit/messaging/finder_menu_contract.h"

namespace KorvaneHost {
namespace {

constexpr int kCallTimeoutMs = 5000;

struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, GErrorFree>;

std::string takeMessage(GError* error) {
    ErrorPtr owned(error);
    return owned ? owned->message : "unknown error";
}

// The host's environment for a child: without the marker of a quiet launch, which belongs to
// the host alone, and with the application's own variables on top.
gchar** childEnvironment(const Environment& extra) {
    gchar** environment = g_get_environ();
    environment = g_environ_unsetenv(
        environment,
        std::string(FinderMenuKit::FinderMenuContract::quietLaunchEnvironment).c_str());
    for (const auto& [name, value] : extra) {
        environment = g_environ_setenv(environment, name.c_str(), value.c_str(), TRUE);
    }
    return environment;
}

bool hasDisplay() {
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

}  // namespace

GioDesktop::GioDesktop(GDBusConnection* bus)
    : bus_(bus != nullptr ? G_DBUS_CONNECTION(g_object_ref(bus)) : nullptr) {}

GioDesktop::~GioDesktop() {
    if (bus_ != nullptr) {
        g_object_unref(bus_);
    }
}

std::optional<std::string> GioDesktop::spawn(const std::vector<std::string>& argv,
                                             const Environment& extra) {
    if (argv.empty() || argv.front().empty()) {
        return std::string("no program to start");
    }
    std::vector<gchar*> arguments;
    for (const std::string& argument : argv) {
        arguments.push_back(const_cast<gchar*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    gchar** environment = childEnvironment(extra);
    GError* error = nullptr;
    // Without G_SPAWN_DO_NOT_REAP_CHILD GLib forks twice, so the program is nobody's child here
    // and outlives the host.
    gboolean started =
        g_spawn_async(nullptr, arguments.data(), environment,
                      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDIN_FROM_DEV_NULL),
                      nullptr, nullptr, nullptr, &error);
    g_strfreev(environment);
    if (!started) {
        return takeMessage(error);
    }
    return std::nullopt;
}

std::optional<std::string> GioDesktop::launchDesktopEntry(const std::string& entryPath,
                                                          const std::vector<std::string>& files,
                                                          const Environment& extra) {
    GDesktopAppInfo* app = g_desktop_app_info_new_from_filename(entryPath.c_str());
    if (app == nullptr) {
        return std::string("not a desktop entry that can be launched: ") + entryPath;
    }
    GAppLaunchContext* context = g_app_launch_context_new();
    g_app_launch_context_unsetenv(
        context, std::string(FinderMenuKit::FinderMenuContract::quietLaunchEnvironment).c_str());
    for (const auto& [name, value] : extra) {
        g_app_launch_context_setenv(context, name.c_str(), value.c_str());
    }
    GList* fileList = nullptr;
    for (const std::string& file : files) {
        fileList = g_list_append(fileList, g_file_new_for_commandline_arg(file.c_str()));
    }
    GError* error = nullptr;
    gboolean launched = g_app_info_launch(G_APP_INFO(app), fileList, context, &error);
    g_list_free_full(fileList, g_object_unref);
    g_object_unref(context);
    g_object_unref(app);
    if (!launched) {
        return takeMessage(error);
    }
    return std::nullopt;
}

bool GioDesktop::showFolder(const std::string& path) {
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (uri == nullptr) {
        return false;
    }
    bool shown = false;
    if (bus_ != nullptr) {
        GVariantBuilder uris;
        g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
        g_variant_builder_add(&uris, "s", uri);
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            bus_, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
            "org.freedesktop.FileManager1", "ShowFolders", g_variant_new("(ass)", &uris, ""),
            nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
        if (reply != nullptr) {
            g_variant_unref(reply);
            shown = true;
        } else {
            log("no file manager on the bus: " + takeMessage(error));
        }
    }
    if (!shown) {
        GError* error = nullptr;
        shown = g_app_info_launch_default_for_uri(uri, nullptr, &error);
        if (!shown) {
            log("no default application for folders: " + takeMessage(error));
        }
    }
    g_free(uri);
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
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    int changed = 0;
    for (const Setting& setting : settings) {
        GSettingsSchema* schema =
            source != nullptr ? g_settings_schema_source_lookup(source, setting.schema, TRUE)
                              : nullptr;
        if (schema == nullptr) {
            continue;
        }
        if (g_settings_schema_has_key(schema, setting.key)) {
            GSettings* values = g_settings_new_full(schema, nullptr, nullptr);
            if (g_settings_set_boolean(values, setting.key, TRUE)) {
                ++changed;
            }
            g_object_unref(values);
        }
        g_settings_schema_unref(schema);
    }
    g_settings_sync();
    return changed > 0;
}

Desktop::Answer GioDesktop::confirm(const std::string& question) {
    gchar* zenity = g_find_program_in_path("zenity");
    if (zenity == nullptr || !hasDisplay()) {
        g_free(zenity);
        return Answer::cannotAsk;
    }
    std::string text = "--text=" + question;
    const gchar* argv[] = {zenity,       "--question", "--no-markup", "--title=Korvane",
                           text.c_str(), nullptr};
    gint status = 0;
    GError* error = nullptr;
    gboolean ran =
        g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_STDIN_FROM_DEV_NULL,
                     nullptr, nullptr, nullptr, nullptr, &status, &error);
    g_free(zenity);
    if (!ran) {
        log("cannot ask: " + takeMessage(error));
        return Answer::cannotAsk;
    }
    return g_spawn_check_wait_status(status, nullptr) ? Answer::yes : Answer::no;
}

bool GioDesktop::busNameHasOwner(const char* name) {
    if (bus_ == nullptr) {
        return false;
    }
    GVariant* reply = g_dbus_connection_call_sync(
        bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE,
        kCallTimeoutMs, nullptr, nullptr);
    if (reply == nullptr) {
        return false;
    }
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

void GioDesktop::tell(const std::string& message) {
    log(message);
    if (!busNameHasOwner("org.freedesktop.Notifications")) {
        return;
    }
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus_, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
        "org.freedesktop.Notifications", "Notify",
        g_variant_new("(susssasa{sv}i)", "Korvane", 0u, "", "Korvane", message.c_str(), nullptr,
                      nullptr, -1),
        nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
    if (reply != nullptr) {
        g_variant_unref(reply);
    } else {
        log("the notification was not shown: " + takeMessage(error));
    }
}

void GioDesktop::log(const std::string& line) {
    std::fprintf(stderr, "korvane-host: %s\n", line.c_str());
    std::fflush(stderr);
}

}  // namespace KorvaneHost
