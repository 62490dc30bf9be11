#pragma once

#include <gio/gio.h>
#include <sys/types.h>

#include <functional>
#include <string>

namespace KorvaneFinderSync::Testing {

// A session bus of the test's own: `dbus-daemon --session` started on first use, its address
// exported as DBUS_SESSION_BUS_ADDRESS for the process and the programs it starts, and the
// daemon ended when the test process ends (not earlier: GIO's shared session connection must not
// see its bus go away while the process still runs).
class PrivateSessionBus {
  public:
    // The bus of this process, started if needed. Fails the test when it cannot start.
    static PrivateSessionBus& shared();

    const std::string& address() const { return address_; }
    // A new private connection to the bus (a second "process" on it).
    GDBusConnection* connect() const;

  private:
    PrivateSessionBus();
    ~PrivateSessionBus();
    pid_t pid_ = 0;
    std::string address_;
};

// Iterates `context` until `done` answers true or `timeoutMs` has passed; gives `done()`.
bool iterateUntil(GMainContext* context, const std::function<bool()>& done, int timeoutMs = 5000);

}  // namespace KorvaneFinderSync::Testing
