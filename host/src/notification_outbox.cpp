// SPDX-License-Identifier: MIT
#include "host/src/notification_outbox.h"

#include <utility>

#include "linux/valid_text.h"
#include "menu_kit/messaging/finder_menu_contract.h"

namespace KorvaneHost {
namespace {

namespace GLibHandles = KorvaneLinux::GLibHandles;

constexpr const char* kNotifications = "org.freedesktop.Notifications";
constexpr const char* kNotificationsPath = "/org/freedesktop/Notifications";

}  // namespace

// What an answer comes back to. It keeps the outbox until the answer has come, whatever has
// happened to the desktop that sent the notice.
struct NotificationOutbox::Call {
    std::shared_ptr<NotificationOutbox> outbox;
    std::string kind;
    Notice notice;
};

std::shared_ptr<NotificationOutbox> NotificationOutbox::create(GDBusConnection* bus,
                                                               int callTimeoutMs, Unsent unsent,
                                                               Log log) {
    return std::shared_ptr<NotificationOutbox>(
        new NotificationOutbox(bus, callTimeoutMs, std::move(unsent), std::move(log)));
}

NotificationOutbox::NotificationOutbox(GDBusConnection* bus, int callTimeoutMs, Unsent unsent,
                                       Log log)
    : bus_(GLibHandles::ref(bus)),
      callTimeoutMs_(callTimeoutMs),
      unsent_(std::move(unsent)),
      log_(std::move(log)) {}

void NotificationOutbox::send(Notice notice) {
    std::string kind = notice.title;
    kinds_[std::move(kind)].waiting = std::move(notice);
    sendWaiting();
}

void NotificationOutbox::sendWaiting() {
    if (askingCapabilities_) {
        return;
    }
    if (!showsMarkup_ && !capabilitiesFailed_) {
        askCapabilities();
        return;
    }
    for (auto& [kind, state] : kinds_) {
        if (!state.inFlight && state.waiting) {
            state.inFlight = true;
            notify(kind, *std::exchange(state.waiting, std::nullopt), showsMarkup_.value_or(false));
        }
    }
}

void NotificationOutbox::askCapabilities() {
    askingCapabilities_ = true;
    ++callsInFlight_;
    // Without NO_AUTO_START, here and below: the bus starts the notification service when none
    // runs yet.
    g_dbus_connection_call(bus_.get(), kNotifications, kNotificationsPath, kNotifications,
                           "GetCapabilities", nullptr, G_VARIANT_TYPE("(as)"),
                           G_DBUS_CALL_FLAGS_NONE, callTimeoutMs_, nullptr, capabilitiesAnswered,
                           new Call{shared_from_this(), {}, {}});
}

void NotificationOutbox::capabilitiesAnswered(GObject* bus, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<Call> call(static_cast<Call*>(data));
    NotificationOutbox& self = *call->outbox;
    --self.callsInFlight_;
    self.askingCapabilities_ = false;
    const GLibHandles::Variant reply(
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, nullptr));
    if (reply) {
        GVariantIter* names = nullptr;
        g_variant_get(reply.get(), "(as)", &names);
        bool markup = false;
        const gchar* name = nullptr;
        while (g_variant_iter_next(names, "&s", &name)) {
            markup = markup || g_strcmp0(name, "body-markup") == 0;
        }
        g_variant_iter_free(names);
        self.showsMarkup_ = markup;
    } else {
        self.capabilitiesFailed_ = true;
    }
    self.sendWaiting();
    self.capabilitiesFailed_ = false;
}

void NotificationOutbox::notify(const std::string& kind, Notice notice, bool escapeMarkup) {
    const std::string icon(FinderMenuKit::FinderMenuContract::hostBundleID);
    // A name with "<" or "&" in it is shown as it is, not read as markup.
    const std::string body =
        escapeMarkup ? GLibHandles::takeString(g_markup_escape_text(notice.body.c_str(), -1))
                     : notice.body;
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(icon.c_str()));
    GVariant* parameters =
        g_variant_new("(susssasa{sv}i)", "Korvane", 0u, icon.c_str(),
                      KorvaneLinux::validUTF8(notice.title).c_str(),
                      KorvaneLinux::validUTF8(body).c_str(), nullptr, &hints, -1);
    ++callsInFlight_;
    g_dbus_connection_call(bus_.get(), kNotifications, kNotificationsPath, kNotifications, "Notify",
                           parameters, G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
                           callTimeoutMs_, nullptr, notifyAnswered,
                           new Call{shared_from_this(), kind, std::move(notice)});
}

void NotificationOutbox::notifyAnswered(GObject* bus, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<Call> call(static_cast<Call*>(data));
    NotificationOutbox& self = *call->outbox;
    --self.callsInFlight_;
    GError* failure = nullptr;
    const GLibHandles::Variant reply(
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &failure));
    const GLibHandles::Error error(failure);
    if (!reply) {
        self.log_("the notification was not shown: " +
                  std::string(error ? error->message : "unknown error"));
        if (!g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_TIMED_OUT) && self.unsent_) {
            self.unsent_(call->notice);
        }
    }
    const auto found = self.kinds_.find(call->kind);
    if (found != self.kinds_.end()) {
        found->second.inFlight = false;
        if (!found->second.waiting) {
            self.kinds_.erase(found);
        }
    }
    self.sendWaiting();
}

}  // namespace KorvaneHost
