#pragma once

#include <gio/gio.h>

#include <chrono>
#include <functional>
#include <string>

namespace KorvaneHost::Testing {

// A session bus of the test's own: a dbus-daemon that activates no service, so nothing of the
// desktop (file manager, notifications, settings) starts on it. Stopped when the value goes.
class PrivateBus {
  public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const std::string& address() const { return address_; }

    // A new connection to the bus; the caller owns it.
    GDBusConnection* connect() const;

  private:
    std::string configPath_;
    std::string address_;
    GPid pid_ = 0;
};

// Iterates `context` until `done` answers true or the time is up; answers `done()` at the end.
bool runUntil(GMainContext* context, const std::function<bool()>& done,
              std::chrono::milliseconds timeout);

}  // namespace KorvaneHost::Testing
