// SPDX-License-Identifier: MIT
#include "host/src/bus_activation.h"

#include <memory>
#include <utility>

#include "linux/glib_handles.h"
#include "menu_kit/files/finder_placeholder.h"

namespace KorvaneHost {
namespace {

// The bus may have to start the application first.
constexpr int kStartAndCallTimeoutMs = 25000;

// As freedesktop's desktop entry standard derives it: dots become slashes, dashes underscores.
std::string objectPathOf(const std::string& applicationID) {
    // For example, org.example.my-app becomes /org/example/my_app.
    std::string path = "/" + applicationID;
    for (char& c : path) {
        if (c == '.') {
            c = '/';
        } else if (c == '-') {
            c = '_';
        }
    }
    return path;
}

void answered(GObject* bus, GAsyncResult* result, gpointer data) {
    // Takes back the callback that activateOverBus allocated, so it is freed on both paths below.
    const std::unique_ptr<Desktop::LaunchSettled> settled(
        static_cast<Desktop::LaunchSettled*>(data));
    GError* failure = nullptr;
    const KorvaneLinux::GLibHandles::Variant reply(
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &failure));
    // The finish call sets failure only when it returns null. The handle frees the error after its
    // message has been used.
    const KorvaneLinux::GLibHandles::Error error(failure);
    if (!reply) {
        (*settled)(KorvaneLinux::Status::failure(error ? error->message
                                                       : "no answer from the application"));
        return;
    }
    (*settled)(KorvaneLinux::Status::success());
}

}  // namespace

// For example, /usr/share/applications/org.example.Terminal.desktop gives org.example.Terminal. A
// name without the suffix is returned as it is.
std::string applicationIDOf(const std::string& entryPath) {
    std::string name = FinderMenuKit::FinderPlaceholder::lastComponent(entryPath);
    constexpr std::string_view suffix = ".desktop";
    if (name.ends_with(suffix)) {
        name.resize(name.size() - suffix.size());
    }
    return name;
}

void activateOverBus(GDBusConnection* bus, const std::string& applicationID,
                     const std::vector<std::string>& uris, Desktop::LaunchSettled settled) {
    // Both checks are needed: a unique bus name such as :1.5 passes the first, but its path /:1/5
    // is no object path. On this route settled is called before the function returns, otherwise
    // later from answered().
    if (!g_dbus_is_name(applicationID.c_str()) ||
        !g_variant_is_object_path(objectPathOf(applicationID).c_str())) {
        settled(KorvaneLinux::Status::failure(
            "not an application id that can be started over the bus: " + applicationID));
        return;
    }
    GVariantBuilder platformData;
    g_variant_builder_init(&platformData, G_VARIANT_TYPE_VARDICT);
    GVariant* parameters = nullptr;
    if (uris.empty()) {
        // g_variant_new consumes the builders passed to it, so they are not cleared here. The new
        // value is floating, and the call below takes it over.
        parameters = g_variant_new("(a{sv})", &platformData);
    } else {
        GVariantBuilder files;
        g_variant_builder_init(&files, G_VARIANT_TYPE_STRING_ARRAY);
        for (const std::string& uri : uris) {
            g_variant_builder_add(&files, "s", uri.c_str());
        }
        parameters = g_variant_new("(asa{sv})", &files, &platformData);
    }
    // The method has to match the parameters built above: Activate takes only the platform data,
    // Open takes the URIs before it. The call returns at once, and the allocated callback belongs
    // to answered() from here on.
    g_dbus_connection_call(bus, applicationID.c_str(), objectPathOf(applicationID).c_str(),
                           "org.freedesktop.Application", uris.empty() ? "Activate" : "Open",
                           parameters, nullptr, G_DBUS_CALL_FLAGS_NONE, kStartAndCallTimeoutMs,
                           nullptr, answered, new Desktop::LaunchSettled(std::move(settled)));
}

}  // namespace KorvaneHost
