// SPDX-License-Identifier: MIT
#pragma once

#include <gio/gio.h>
#include <sys/types.h>

#include <functional>
#include <string>

namespace KorvaneLinux::Testing {

// A session bus of the test's own: a dbus-daemon that activates no service, so nothing of the
// desktop (file manager, notifications, settings) starts on it. It ends with its value, and in
// any case with the test process.
class PrivateSessionBus {
  public:
    // Fails the test (throws) when the daemon cannot start.
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // The bus of this process, started on first use, with its address exported as
    // DBUS_SESSION_BUS_ADDRESS for the process and the programs it starts. It lives until the
    // process ends: GIO's shared session connection must not see its bus go away earlier.
    static PrivateSessionBus& shared();

    const std::string& address() const { return address_; }
    // A new private connection to the bus (a second "process" on it); the caller owns it.
    GDBusConnection* connect() const;

  private:
    void stop();

    std::string configPath_;
    std::string address_;
    pid_t pid_ = 0;
};

// Iterates `context` until `done` answers true or `timeoutMs` has passed; gives `done()`.
bool iterateUntil(GMainContext* context, const std::function<bool()>& done, int timeoutMs = 5000);

}  // namespace KorvaneLinux::Testing
