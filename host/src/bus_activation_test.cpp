// SPDX-License-Identifier: MIT
// Applications the bus starts: the answer to the call is the launch's outcome, since there is
// no process of the host's to watch.
#include "host/src/bus_activation.h"

#include <gtest/gtest.h>

#include "host/src/gio_desktop.h"
#include "linux/glib_handles.h"
#include "linux/testing/private_session_bus.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneHost {
namespace {

namespace GLibHandles = KorvaneLinux::GLibHandles;
using FinderMenuKit::Testing::TemporaryDirectory;
using Settled = std::optional<KorvaneLinux::Status>;

// The tests run a private session bus with two connections: one plays the application, the other
// belongs to the desktop code that launches it. The played application records the method and URIs
// of each incoming call and then answers it. A launch reports its outcome through a callback, so a
// helper runs the main context until that outcome has come and hands it back. The recorded calls
// are compared only after the launches that caused them have settled.
constexpr const char* kInterface = R"(
<node>
  <interface name="org.freedesktop.Application">
    <method name="Activate"><arg type="a{sv}" direction="in"/></method>
    <method name="Open">
      <arg type="as" direction="in"/><arg type="a{sv}" direction="in"/>
    </method>
  </interface>
</node>)";

struct Calls {
    std::vector<std::string> methods;
    std::vector<std::string> uris;
};

void handle(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
            GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    auto* calls = static_cast<Calls*>(data);
    calls->methods.emplace_back(method);
    if (g_strcmp0(method, "Open") == 0) {
        GVariantIter* uris = nullptr;
        // The null destination skips the a{sv} platform data, and the URIs come back as an
        // iterator that has to be freed here.
        g_variant_get(parameters, "(as@a{sv})", &uris, nullptr);
        const gchar* uri = nullptr;
        // "&s" lends a pointer into the message instead of a copy, so each URI is copied into the
        // vector while the message is alive.
        while (g_variant_iter_next(uris, "&s", &uri)) {
            calls->uris.emplace_back(uri);
        }
        g_variant_iter_free(uris);
    }
    // Neither method declares an out argument, so a null value serves as the empty reply. This
    // reply is what the launch waits for.
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

std::string entry(TemporaryDirectory& temp, const std::string& id) {
    return temp.write(id + ".desktop", "[Desktop Entry]\nType=Application\nName=" + id +
                                           "\nExec=/bin/true %U\nDBusActivatable=true\n");
}

Settled settle(GioDesktop& desktop, const std::string& entryPath,
               const std::vector<std::string>& files) {
    Settled outcome;
    // The status arrives later, from the main context, so the optional stays empty until then.
    // Callers check that it is set before they read it.
    desktop.launchDesktopEntry(entryPath, files, {}, "", [&outcome](KorvaneLinux::Status status) {
        outcome = std::move(status);
    });
    KorvaneLinux::Testing::iterateUntil(
        nullptr, [&outcome] { return outcome.has_value(); }, 30000);
    return outcome;
}

TEST(BusActivationTest, AnApplicationThatAnswersHasStartedWithItsFilesAndOneThatCannotIsReported) {
    KorvaneLinux::Testing::PrivateSessionBus bus;
    const GLibHandles::Object<GDBusConnection> server(bus.connect());
    const GLibHandles::Object<GDBusConnection> client(bus.connect());
    Calls calls;
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
    const GDBusInterfaceVTable vtable = {handle, nullptr, nullptr, {}};
    // The object path follows from the application id: dots become slashes and the dash, which
    // object paths do not allow, becomes an underscore. So org.example.Answering-App is served at
    // /org/example/Answering_App.
    const guint object =
        g_dbus_connection_register_object(server.get(), "/org/example/Answering_App",
                                          node->interfaces[0], &vtable, &calls, nullptr, nullptr);
    g_dbus_node_info_unref(node);
    const GLibHandles::Variant owned(g_dbus_connection_call_sync(
        server.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", "org.example.Answering-App", 4u), nullptr,
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr));
    ASSERT_TRUE(owned);

    TemporaryDirectory temp;
    const std::string folder = temp.makeDirectory("a folder");
    GioDesktop desktop(client.get());
    // With a file the launch must arrive as Open, and without one, below, as Activate; the
    // recorded order checks both.
    auto outcome = settle(desktop, entry(temp, "org.example.Answering-App"), {folder});
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->ok()) << outcome->reason();
    outcome = settle(desktop, entry(temp, "org.example.Answering-App"), {});
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->ok()) << outcome->reason();
    EXPECT_EQ(calls.methods, (std::vector<std::string>{"Open", "Activate"}));
    ASSERT_EQ(calls.uris.size(), 1u);
    EXPECT_EQ(calls.uris[0],
              GLibHandles::takeString(g_filename_to_uri(folder.c_str(), nullptr, nullptr)));

    // Nobody owns the name, and this bus starts no service.
    outcome = settle(desktop, entry(temp, "org.example.Absent"), {folder});
    ASSERT_TRUE(outcome);
    ASSERT_FALSE(outcome->ok());
    EXPECT_FALSE(outcome->reason().empty());
    // The handler holds a bare pointer to `calls`, so the object is unregistered while `calls`
    // still exists.
    g_dbus_connection_unregister_object(server.get(), object);
}

}  // namespace
}  // namespace KorvaneHost
