// SPDX-License-Identifier: MIT
#include "fronts/common/file_manager_settings.h"

#include <gio/gio.h>

#include <map>
#include <string>
#include <utility>

#include "linux/glib_handles.h"

namespace KorvaneFinderSync::FileManagerSettings {
namespace {

namespace GLibHandles = KorvaneLinux::GLibHandles;

// The daemon is started by the bus when no one runs it yet.
constexpr int kXfconfTimeoutMs = 5000;

// The settings of an installed schema that has `key`, else null.
GLibHandles::Object<GSettings> settingsWith(const char* schema, const char* key) {
    // This source is borrowed from GLib and must not be released here; it is null when no schemas
    // are installed.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr)
        return nullptr;
    // TRUE makes the lookup go on into the parent sources, such as the system's after the user's.
    // The result is a reference of our own, released on return.
    const GLibHandles::Owned<GSettingsSchema, g_settings_schema_unref> found(
        g_settings_schema_source_lookup(source, schema, TRUE));
    // GLib also stops the process when a key missing from its schema is read, so the key is
    // checked before any settings are opened.
    if (!found || !g_settings_schema_has_key(found.get(), key))
        return nullptr;
    return GLibHandles::Object<GSettings>(g_settings_new_full(found.get(), nullptr, nullptr));
}

}  // namespace

std::optional<bool> gSetting(const char* schema, const char* key) {
    const auto settings = settingsWith(schema, key);
    if (!settings)
        return std::nullopt;
    return g_settings_get_boolean(settings.get(), key) != FALSE;
}

std::optional<bool> keptGSetting(const char* schema, const char* key) {
    // A schema that is not installed is kept as null, so it is looked up once.
    static std::map<std::pair<std::string, std::string>, GLibHandles::Object<GSettings>> kept;
    // The map compares the text of both names, not the pointers, and keeps copies, so callers may
    // pass short-lived strings.
    auto found = kept.find({schema, key});
    if (found == kept.end())
        found = kept.emplace(std::pair{std::string(schema), std::string(key)},
                             settingsWith(schema, key))
                    .first;
    if (!found->second)
        return std::nullopt;
    return g_settings_get_boolean(found->second.get(), key) != FALSE;
}

bool turnOnGSetting(const char* schema, const char* key) {
    const auto settings = settingsWith(schema, key);
    if (!settings || !g_settings_set_boolean(settings.get(), key, TRUE))
        return false;
    // GSettings writes in the background; this waits until the change has been handed to the
    // store.
    g_settings_sync();
    return true;
}

bool turnOnXfconfProperty(const char* channel, const char* property) {
    const GLibHandles::Object<GDBusConnection> bus(
        g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    if (!bus)
        return false;
    // The call consumes the floating arguments. A successful reply is an empty tuple and not null,
    // so null alone means failure, a timeout included.
    const GLibHandles::Variant reply(g_dbus_connection_call_sync(
        bus.get(), "org.xfce.Xfconf", "/org/xfce/Xfconf", "org.xfce.Xfconf", "SetProperty",
        g_variant_new("(ssv)", channel, property, g_variant_new_boolean(TRUE)), nullptr,
        G_DBUS_CALL_FLAGS_NONE, kXfconfTimeoutMs, nullptr, nullptr));
    return reply != nullptr;
}

}  // namespace KorvaneFinderSync::FileManagerSettings
