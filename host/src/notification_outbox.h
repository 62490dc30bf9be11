// SPDX-License-Identifier: MIT
#pragma once

#include <gio/gio.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "host/src/desktop.h"
#include "linux/glib_handles.h"

namespace KorvaneHost {

// Notices on their way to org.freedesktop.Notifications. No call is waited for: a service that
// takes calls and never answers costs the user the notice, never the action that gave it.
// Notices of one kind (the same title) go out one at a time: while one is on its way, the newest
// of that kind waits in its place, so a hung service holds at most one call of each kind and
// nothing piles up behind it. Lives on the main thread, the one that iterates the default main
// context, where the connection's answers arrive; every member is called there.
class NotificationOutbox : public std::enable_shared_from_this<NotificationOutbox> {
  public:
    // Hears each notice that no service took (none runs, or it refused the call), to tell the
    // user another way; a notice whose call went unanswered is not handed on, as the service
    // took it and may still show it.
    using Unsent = std::function<void(const Notice&)>;
    using Log = std::function<void(const std::string&)>;

    // `bus` must not be null; the outbox holds its own reference.
    static std::shared_ptr<NotificationOutbox> create(GDBusConnection* bus, int callTimeoutMs,
                                                      Unsent unsent, Log log);
    NotificationOutbox(const NotificationOutbox&) = delete;
    NotificationOutbox& operator=(const NotificationOutbox&) = delete;

    void send(Notice notice);

    // Whether every notice sent has had its answer, its refusal or its time.
    bool settled() const { return callsInFlight_ == 0; }

  private:
    NotificationOutbox(GDBusConnection* bus, int callTimeoutMs, Unsent unsent, Log log);

    struct Kind {
        bool inFlight = false;
        std::optional<Notice> waiting;
    };
    struct Call;

    void sendWaiting();
    void askCapabilities();
    void notify(const std::string& kind, Notice notice, bool escapeMarkup);
    static void capabilitiesAnswered(GObject* bus, GAsyncResult* result, gpointer call);
    static void notifyAnswered(GObject* bus, GAsyncResult* result, gpointer call);

    KorvaneLinux::GLibHandles::Object<GDBusConnection> bus_;
    int callTimeoutMs_;
    Unsent unsent_;
    Log log_;
    std::map<std::string, Kind> kinds_;
    int callsInFlight_ = 0;
    // Whether the service shows markup in a body, once it has said; until then the notices wait
    // for its answer, as their bodies depend on it.
    std::optional<bool> showsMarkup_;
    bool askingCapabilities_ = false;
    // The service did not say: the notices that waited for it go out as plain text, and the
    // next one asks again.
    bool capabilitiesFailed_ = false;
};

}  // namespace KorvaneHost
