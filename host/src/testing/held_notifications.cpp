// SPDX-License-Identifier: MIT
#include "host/src/testing/held_notifications.h"

#include <gtest/gtest.h>

namespace KorvaneHost::Testing {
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

// What a service that shows plain bodies answers.
void show(GDBusMethodInvocation* invocation) {
    if (g_strcmp0(g_dbus_method_invocation_get_method_name(invocation), "Notify") == 0) {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 1u));
        return;
    }
    const gchar* capabilities[] = {"body", nullptr};
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capabilities));
}

void refuse(GDBusMethodInvocation* invocation) {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.Failed",
                                               "refused by the test");
}

}  // namespace

HeldNotifications::HeldNotifications(GDBusConnection* connection, Capabilities capabilities)
    : connection_(GLibHandles::ref(connection)), capabilities_(capabilities) {
    const GLibHandles::Owned<GDBusNodeInfo, g_dbus_node_info_unref> node(
        g_dbus_node_info_new_for_xml(kInterface, nullptr));
    static const GDBusInterfaceVTable vtable = {handle, nullptr, nullptr, {}};
    registration_ =
        g_dbus_connection_register_object(connection_.get(), "/org/freedesktop/Notifications",
                                          node->interfaces[0], &vtable, this, nullptr, nullptr);
    EXPECT_NE(registration_, 0u);
    const GLibHandles::Variant owned(g_dbus_connection_call_sync(
        connection_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 4u),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr));
    EXPECT_TRUE(owned);
}

HeldNotifications::~HeldNotifications() {
    refuseAll();
    g_dbus_connection_unregister_object(connection_.get(), registration_);
    g_dbus_connection_flush_sync(connection_.get(), nullptr, nullptr);
}

std::vector<HeldNotifications::Call> HeldNotifications::notices() const {
    std::vector<Call> found;
    for (const Call& call : calls_) {
        if (call.method == "Notify") {
            found.push_back(call);
        }
    }
    return found;
}

bool HeldNotifications::answer(const std::string& summary, Answer answer) {
    for (auto held = held_.begin(); held != held_.end(); ++held) {
        if (held->summary == summary &&
            g_strcmp0(g_dbus_method_invocation_get_method_name(held->invocation), "Notify") == 0) {
            GDBusMethodInvocation* invocation = held->invocation;
            held_.erase(held);
            answer == Answer::shown ? show(invocation) : refuse(invocation);
            return true;
        }
    }
    return false;
}

void HeldNotifications::refuseAll() {
    for (const Held& held : held_) {
        refuse(held.invocation);
    }
    held_.clear();
}

void HeldNotifications::handle(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                               const gchar* method, GVariant* parameters,
                               GDBusMethodInvocation* invocation, gpointer data) {
    auto& self = *static_cast<HeldNotifications*>(data);
    Call call{method, {}, {}};
    if (g_strcmp0(method, "Notify") == 0) {
        const gchar* summary = nullptr;
        const gchar* body = nullptr;
        g_variant_get_child(parameters, 3, "&s", &summary);
        g_variant_get_child(parameters, 4, "&s", &body);
        call.summary = summary;
        call.body = body;
    }
    self.calls_.push_back(call);
    if (call.method == "GetCapabilities" && self.capabilities_ == Capabilities::answered) {
        show(invocation);
    } else {
        self.held_.push_back({call.summary, invocation});
    }
}

}  // namespace KorvaneHost::Testing
