// SPDX-License-Identifier: MIT
// What reaches a notification service: a title that says what happened, the host's icon and
// desktop entry, and a body that a service reading markup shows as it is; and how notices of one
// kind wait for each other, whatever the service does with their calls.
#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

#include "host/src/gio_desktop.h"
#include "host/src/testing/held_notifications.h"
#include "linux/glib_handles.h"
#include "linux/testing/private_session_bus.h"

namespace KorvaneHost {
namespace {

namespace GLibHandles = KorvaneLinux::GLibHandles;

constexpr const char* kInterface = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
  </interface>
</node>)";

struct Received {
    std::string appName, icon, summary, body, desktopEntry;
    int count = 0;
};

void handle(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
            GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    auto* received = static_cast<Received*>(data);
    if (g_strcmp0(method, "GetCapabilities") == 0) {
        const gchar* capabilities[] = {"body", "body-markup", nullptr};
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capabilities));
        return;
    }
    const gchar *appName, *icon, *summary, *body;
    guint32 replaces = 0;
    GVariant* hints = nullptr;
    g_variant_get(parameters, "(&su&s&s&s^a&s@a{sv}i)", &appName, &replaces, &icon, &summary, &body,
                  nullptr, &hints, nullptr);
    const GLibHandles::Variant ownedHints(hints);
    const gchar* entry = nullptr;
    g_variant_lookup(hints, "desktop-entry", "&s", &entry);
    *received = {appName, icon, summary, body, entry != nullptr ? entry : "", received->count + 1};
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 7u));
}

TEST(GioDesktopNotificationTest, ANoticeArrivesWithItsTitleTheHostsIconAndItsDesktopEntry) {
    KorvaneLinux::Testing::PrivateSessionBus bus;
    const GLibHandles::Object<GDBusConnection> server(bus.connect());
    const GLibHandles::Object<GDBusConnection> client(bus.connect());
    Received received;
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
    const GDBusInterfaceVTable vtable = {handle, nullptr, nullptr, {}};
    const guint object = g_dbus_connection_register_object(
        server.get(), "/org/freedesktop/Notifications", node->interfaces[0], &vtable, &received,
        nullptr, nullptr);
    g_dbus_node_info_unref(node);
    const GLibHandles::Variant owned(g_dbus_connection_call_sync(
        server.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 4u), nullptr,
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr));
    ASSERT_TRUE(owned);

    GioDesktop desktop(client.get());
    // Told from another thread, as the host's actions tell; the call goes out from this one.
    std::thread teller([&desktop] { desktop.tell({"Deletion Failed", "a <b> & c"}); });
    EXPECT_TRUE(KorvaneLinux::Testing::iterateUntil(g_main_context_default(),
                                                    [&received] { return received.count == 1; }));
    teller.join();
    g_dbus_connection_unregister_object(server.get(), object);

    EXPECT_EQ(received.appName, "Korvane");
    EXPECT_EQ(received.summary, "Deletion Failed");
    EXPECT_EQ(received.icon, "com.velbrook.korvane");
    EXPECT_EQ(received.desktopEntry, "com.velbrook.korvane");
    EXPECT_EQ(received.body, "a &lt;b&gt; &amp; c");
}

// A notice waits only for the call of its own kind, the newest in place of older ones, and goes out
// once that call has ended: answered, refused, or given up at the desktop's time-out.
TEST(GioDesktopNotificationTest, ANoticeWaitsOnlyForTheCallOfItsKindAndOnlyTheNewestWaits) {
    using Service = Testing::HeldNotifications;
    using Call = Service::Call;
    struct Case {
        const char* name;
        std::optional<Service::Answer> firstCallEnds;  // none: never answered
        int timeoutMs;
    };
    // A time-out nobody waits for, where the service's answer is to end the call.
    constexpr int kNever = 600'000;
    const Case cases[] = {
        {"shown", Service::Answer::shown, kNever},
        {"refused", Service::Answer::refused, kNever},
        {"never answered", std::nullopt, 200},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        KorvaneLinux::Testing::PrivateSessionBus bus;
        const GLibHandles::Object<GDBusConnection> server(bus.connect());
        const GLibHandles::Object<GDBusConnection> client(bus.connect());
        Service service(server.get(), Service::Capabilities::answered);
        GioDesktop desktop(client.get(), row.timeoutMs);
        const auto noticesReach = [&service](std::size_t count) {
            return KorvaneLinux::Testing::iterateUntil(
                nullptr, [&] { return service.notices().size() >= count; }, 10'000);
        };

        desktop.tell({"Other", "held"});
        ASSERT_TRUE(noticesReach(1));
        // All three are handed over before the main thread turns to the first.
        desktop.tell({"Kind", "first"});
        desktop.tell({"Kind", "second"});
        desktop.tell({"Kind", "third"});
        ASSERT_TRUE(noticesReach(2));
        EXPECT_EQ(service.notices().back(), (Call{"Notify", "Kind", "first"}));
        if (row.firstCallEnds) {
            EXPECT_TRUE(service.answer("Kind", *row.firstCallEnds));
        }
        ASSERT_TRUE(noticesReach(3));
        service.refuseAll();
        desktop.waitUntilTold();

        EXPECT_EQ(service.notices(), (std::vector<Call>{{"Notify", "Other", "held"},
                                                        {"Notify", "Kind", "first"},
                                                        {"Notify", "Kind", "third"}}));
    }
}

}  // namespace
}  // namespace KorvaneHost
