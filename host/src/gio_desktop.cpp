#include "host/src/gio_desktop.h"

#include <gio/gdesktopappinfo.h>

#include <cstdio>
#include <cstdlib>

#include "linux/valid_text.h"
#include "menu_kit/messaging/finder_menu_contract.h"

namespace KorvaneHost {
namespace {

namespace GLibHandles = KorvaneLinux::GLibHandles;

constexpr int kCallTimeoutMs = 5000;

std::string takeMessage(GError* error) {
    GLibHandles::Error owned(error);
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

GioDesktop::GioDesktop(GDBusConnection* bus) : bus_(GLibHandles::ref(bus)) {}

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
    const GLibHandles::Strv environment(childEnvironment(extra));
    GError* error = nullptr;
    // Without G_SPAWN_DO_NOT_REAP_CHILD GLib forks twice, so the program is nobody's child here
    // and outlives the host.
    gboolean started =
        g_spawn_async(nullptr, arguments.data(), environment.get(),
                      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDIN_FROM_DEV_NULL),
                      nullptr, nullptr, nullptr, &error);
    if (!started) {
        return takeMessage(error);
    }
    return std::nullopt;
}

std::optional<std::string> GioDesktop::launchDesktopEntry(const std::string& entryPath,
                                                          const std::vector<std::string>& files,
                                                          const Environment& extra) {
    const GLibHandles::Object<GDesktopAppInfo> app(
        g_desktop_app_info_new_from_filename(entryPath.c_str()));
    if (!app) {
        return std::string("not a desktop entry that can be launched: ") + entryPath;
    }
    const GLibHandles::Object<GAppLaunchContext> context(g_app_launch_context_new());
    g_app_launch_context_unsetenv(
        context.get(),
        std::string(FinderMenuKit::FinderMenuContract::quietLaunchEnvironment).c_str());
    for (const auto& [name, value] : extra) {
        g_app_launch_context_setenv(context.get(), name.c_str(), value.c_str());
    }
    GLibHandles::ObjectList fileList;
    for (const std::string& file : files) {
        fileList.reset(
            g_list_append(fileList.release(), g_file_new_for_commandline_arg(file.c_str())));
    }
    GError* error = nullptr;
    const gboolean launched =
        g_app_info_launch(G_APP_INFO(app.get()), fileList.get(), context.get(), &error);
    if (!launched) {
        return takeMessage(error);
    }
    return std::nullopt;
}

bool GioDesktop::showFolder(const std::string& path) {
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
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    int changed = 0;
    for (const Setting& setting : settings) {
        const GLibHandles::Owned<GSettingsSchema, g_settings_schema_unref> schema(
            source != nullptr ? g_settings_schema_source_lookup(source, setting.schema, TRUE)
                              : nullptr);
        if (!schema) {
            continue;
        }
        if (g_settings_schema_has_key(schema.get(), setting.key)) {
            const GLibHandles::Object<GSettings> values(
                g_settings_new_full(schema.get(), nullptr, nullptr));
            if (g_settings_set_boolean(values.get(), setting.key, TRUE)) {
                ++changed;
            }
        }
    }
    g_settings_sync();
    return changed > 0;
}

Desktop::Answer GioDesktop::confirm(const std::string& question) {
    const GLibHandles::Chars zenity(g_find_program_in_path("zenity"));
    if (!zenity || !hasDisplay()) {
        return Answer::cannotAsk;
    }
    std::string text = "--text=" + KorvaneLinux::validUTF8(question);
    const gchar* argv[] = {zenity.get(),      "--question", "--no-markup",
                           "--title=Korvane", text.c_str(), nullptr};
    gint status = 0;
    GError* error = nullptr;
    gboolean ran =
        g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_STDIN_FROM_DEV_NULL,
                     nullptr, nullptr, nullptr, nullptr, &status, &error);
    if (!ran) {
        log("cannot ask: " + takeMessage(error));
        return Answer::cannotAsk;
    }
    return g_spawn_check_wait_status(status, nullptr) ? Answer::yes : Answer::no;
}

bool GioDesktop::busNameHasOwner(const char* name) {
    if (!bus_) {
        return false;
    }
    const GLibHandles::Variant reply(g_dbus_connection_call_sync(
        bus_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE,
        kCallTimeoutMs, nullptr, nullptr));
    if (!reply) {
        return false;
    }
    gboolean owned = FALSE;
    g_variant_get(reply.get(), "(b)", &owned);
    return owned;
}

void GioDesktop::tell(const std::string& message) {
    log(message);
    if (!busNameHasOwner("org.freedesktop.Notifications")) {
        return;
    }
    GError* error = nullptr;
    const GLibHandles::Variant reply(g_dbus_connection_call_sync(
        bus_.get(), "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
        "org.freedesktop.Notifications", "Notify",
        g_variant_new("(susssasa{sv}i)", "Korvane", 0u, "", "Korvane",
                      KorvaneLinux::validUTF8(message).c_str(), nullptr, nullptr, -1),
        nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error));
    if (!reply) {
        log("the notification was not shown: " + takeMessage(error));
    }
}

void GioDesktop::log(const std::string& line) {
    std::fprintf(stderr, "korvane-host: %s\n", KorvaneLinux::validUTF8(line).c_str());
    std::fflush(stderr);
}

}  // namespace KorvaneHost
