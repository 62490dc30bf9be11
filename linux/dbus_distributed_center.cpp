// SPDX-License-Identifier: MIT
#include "linux/dbus_distributed_center.h"

#include <mutex>
#include <utility>

#include "linux/glib_handles.h"
#include "linux/main_context_scope.h"

namespace KorvaneLinux {

struct DBusDistributedCenter::Observer {
    std::function<void(const std::optional<std::string>&)> handler;
    guint subscription = 0;  // 0 until registered on the main context
};

// Outlives the center while a registration handed to the main context is still on its way.
struct DBusDistributedCenter::Subscriptions {
    GLibHandles::Object<GDBusConnection> connection;
    GLibHandles::MainContext mainContext;
    std::mutex mutex;
    bool closed = false;
    std::vector<std::shared_ptr<Observer>> observers;
};

namespace {

// The object of a post: a variant holding a string; anything else arrives as none.
std::optional<std::string> objectOf(GVariant* parameters) {
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sv)")) &&
        !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sva{sv})")))
        return std::nullopt;
    GLibHandles::Variant object(g_variant_get_child_value(parameters, 1));
    GLibHandles::Variant inner(g_variant_get_variant(object.get()));
    if (!g_variant_is_of_type(inner.get(), G_VARIANT_TYPE_STRING))
        return std::nullopt;
    gsize length = 0;
    const char* text = g_variant_get_string(inner.get(), &length);
    return std::string(text, length);
}

void deliver(GDBusConnection*, const char*, const char*, const char*, const char*,
             GVariant* parameters, gpointer data) {
    auto& observer = *static_cast<DBusDistributedCenter::Observer*>(data);
    observer.handler(objectOf(parameters));
}

}  // namespace

DBusDistributedCenter::DBusDistributedCenter(GDBusConnection* connection, GMainContext* mainContext)
    : subscriptions_(std::make_shared<Subscriptions>()) {
    subscriptions_->connection = GLibHandles::ref(connection);
    subscriptions_->mainContext.reset(
        g_main_context_ref(mainContext != nullptr ? mainContext : g_main_context_default()));
}

DBusDistributedCenter::~DBusDistributedCenter() {
    std::lock_guard lock(subscriptions_->mutex);
    subscriptions_->closed = true;
    // GIO checks that a subscription still exists before it delivers a signal that was already
    // on its way, so the observers may go once they are unsubscribed.
    for (const auto& observer : subscriptions_->observers) {
        if (observer->subscription != 0)
            g_dbus_connection_signal_unsubscribe(subscriptions_->connection.get(),
                                                 observer->subscription);
    }
}

DBusDistributedCenter::ObserverToken DBusDistributedCenter::addObserver(
    std::string_view name, std::function<void(const std::optional<std::string>&)> handler) {
    auto observer = std::make_shared<Observer>();
    observer->handler = std::move(handler);
    {
        std::lock_guard lock(subscriptions_->mutex);
        subscriptions_->observers.push_back(observer);
    }
    if (!isText(name))
        return observer;  // no post can carry that name
    // Subscribing from the main context makes GDBus dispatch the handler there.
    registerInMainContext(subscriptions_->mainContext.get(), [subscriptions = subscriptions_,
                                                              observer, name = std::string(name)] {
        std::lock_guard lock(subscriptions->mutex);
        if (subscriptions->closed)
            return;
        observer->subscription = g_dbus_connection_signal_subscribe(
            subscriptions->connection.get(), nullptr, std::string(interfaceName).c_str(),
            std::string(memberName).c_str(), std::string(objectPath).c_str(), name.c_str(),
            G_DBUS_SIGNAL_FLAGS_NONE, deliver, observer.get(), nullptr);
    });
    return observer;
}

void DBusDistributedCenter::post(std::string_view name, const std::string& object) {
    post(name, object, {});
}

void DBusDistributedCenter::post(std::string_view name, const std::string& object,
                                 std::string_view parentWindow) {
    if (!isText(name) || !isText(object) || !isText(parentWindow))
        return;
    GDBusConnection* connection = subscriptions_->connection.get();
    g_dbus_connection_emit_signal(
        connection, nullptr, std::string(objectPath).c_str(), std::string(interfaceName).c_str(),
        std::string(memberName).c_str(), arguments(name, object, parentWindow), nullptr);
    // "At once": hand the message to the bus before returning, so that a program that posts
    // and exits does not lose it.
    g_dbus_connection_flush_sync(connection, nullptr, nullptr);
}

GVariant* DBusDistributedCenter::arguments(std::string_view name, const std::string& object,
                                           std::string_view parentWindow) {
    // Without a window the post is the two-argument one that every receiver knows.
    if (parentWindow.empty())
        return g_variant_new("(sv)", std::string(name).c_str(),
                             g_variant_new_string(object.c_str()));
    GVariantBuilder details;
    g_variant_builder_init(&details, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&details, "{sv}", std::string(parentWindowKey).c_str(),
                          g_variant_new_string(std::string(parentWindow).c_str()));
    return g_variant_new("(sva{sv})", std::string(name).c_str(),
                         g_variant_new_string(object.c_str()), &details);
}

bool DBusDistributedCenter::isText(std::string_view text) {
    return g_utf8_validate_len(text.data(), text.size(), nullptr);
}

std::string DBusDistributedCenter::matchRule(std::string_view name) {
    return "type='signal',interface='" + std::string(interfaceName) + "',member='" +
           std::string(memberName) + "',path='" + std::string(objectPath) + "',arg0='" +
           std::string(name) + "'";
}

}  // namespace KorvaneLinux
