// SPDX-License-Identifier: MIT
// What the desktop sends on the bus and writes to the log is valid UTF-8, whatever bytes the
// file names it quotes are made of. The tests run with criticals fatal, so a D-Bus string that is
// not valid text would end the test process.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "host/src/gio_desktop.h"
#include "linux/glib_handles.h"
#include "linux/testing/private_session_bus.h"

namespace KorvaneHost {
namespace {

namespace GLibHandles = KorvaneLinux::GLibHandles;

constexpr const char* kNotificationsXML =
    "<node><interface name='org.freedesktop.Notifications'>"
    "<method name='Notify'>"
    "<arg type='s' direction='in'/><arg type='u' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='as' direction='in'/>"
    "<arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
    "<arg type='u' direction='out'/>"
    "</method></interface></node>";

// A notification service on the test's bus that keeps the body of every notification.
class FakeNotifications {
  public:
    FakeNotifications()
        : connection_(KorvaneLinux::Testing::PrivateSessionBus::shared().connect()) {
        GLibHandles::Owned<GDBusNodeInfo, g_dbus_node_info_unref> node(
            g_dbus_node_info_new_for_xml(kNotificationsXML, nullptr));
        static const GDBusInterfaceVTable vtable = {notify, nullptr, nullptr, {}};
        registration_ =
            g_dbus_connection_register_object(connection_.get(), "/org/freedesktop/Notifications",
                                              node->interfaces[0], &vtable, this, nullptr, nullptr);
        GLibHandles::Variant owned(g_dbus_connection_call_sync(
            connection_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
            "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", "org.freedesktop.Notifications", 0u), nullptr,
            G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr));
    }
    ~FakeNotifications() { g_dbus_connection_unregister_object(connection_.get(), registration_); }

    std::vector<std::string> bodies;

  private:
    static void notify(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
        const gchar* body = nullptr;
        g_variant_get_child(parameters, 4, "&s", &body);
        static_cast<FakeNotifications*>(self)->bodies.emplace_back(body);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 1u));
    }

    GLibHandles::Object<GDBusConnection> connection_;
    guint registration_ = 0;
};

TEST(GioDesktopTextTest, ANotificationQuotingAFileNameThatIsNotUTF8IsShownAsValidText) {
    FakeNotifications notifications;
    const GLibHandles::Object<GDBusConnection> bus(
        KorvaneLinux::Testing::PrivateSessionBus::shared().connect());
    GioDesktop desktop(bus.get());

    // Told from another thread, as the host's actions tell; the call goes out from this one.
    std::thread telling([&desktop] {
        desktop.tell({"Korvane", "cannot delete /tmp/report-\xff\xfe.txt"});
    });
    EXPECT_TRUE(KorvaneLinux::Testing::iterateUntil(nullptr,
                                                    [&] { return !notifications.bodies.empty(); }));
    telling.join();
    ASSERT_EQ(notifications.bodies.size(), 1u);
    EXPECT_EQ(notifications.bodies[0], "cannot delete /tmp/report-\xEF\xBF\xBD\xEF\xBF\xBD.txt");
}

TEST(GioDesktopTextTest, ALogLineIsValidText) {
    // The log is standard error; a pipe stands in for the journal that reads it.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const int savedError = ::dup(STDERR_FILENO);
    ::dup2(pipeEnds[1], STDERR_FILENO);
    GioDesktop(nullptr).log("created /tmp/\xC3(");
    std::fflush(stderr);
    ::dup2(savedError, STDERR_FILENO);
    ::close(savedError);
    ::close(pipeEnds[1]);
    char buffer[256];
    const ssize_t length = ::read(pipeEnds[0], buffer, sizeof buffer);
    ::close(pipeEnds[0]);
    ASSERT_GT(length, 0);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(length)),
              "korvane-host: created /tmp/\xEF\xBF\xBD(\n");
}

}  // namespace
}  // namespace KorvaneHost
