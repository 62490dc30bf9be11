// SPDX-License-Identifier: MIT
#pragma once

#include <gio/gio.h>

#include <string>
#include <vector>

#include "linux/glib_handles.h"

namespace KorvaneHost::Testing {

// A notification service on a connection of the test's: it takes every call and answers only
// when the test says, and keeps what each call asked, in the order the calls came. Its answers
// go out on the thread that iterates the default main context, where the calls arrive.
class HeldNotifications {
  public:
    enum class Capabilities { answered, held };

    // Registers the service on `connection` and owns the service's name there. With
    // Capabilities::answered the service says at once that it shows plain bodies.
    HeldNotifications(GDBusConnection* connection, Capabilities capabilities);
    // Refuses every call still held, so that no caller waits on a service that has gone.
    ~HeldNotifications();
    HeldNotifications(const HeldNotifications&) = delete;
    HeldNotifications& operator=(const HeldNotifications&) = delete;

    struct Call {
        std::string method;
        std::string summary;  // of a Notify
        std::string body;
        friend bool operator==(const Call&, const Call&) = default;
    };

    const std::vector<Call>& calls() const { return calls_; }
    // The Notify calls among them.
    std::vector<Call> notices() const;

    enum class Answer { shown, refused };
    // Answers the first held Notify of `summary`; false when none is held.
    bool answer(const std::string& summary, Answer answer);
    void refuseAll();

  private:
    static void handle(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                       const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                       gpointer self);

    KorvaneLinux::GLibHandles::Object<GDBusConnection> connection_;
    Capabilities capabilities_;
    guint registration_ = 0;
    std::vector<Call> calls_;
    struct Held {
        std::string summary;
        GDBusMethodInvocation* invocation;
    };
    std::vector<Held> held_;
};

}  // namespace KorvaneHost::Testing
