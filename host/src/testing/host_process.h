// SPDX-License-Identifier: MIT
#pragma once

#include <glib.h>

#include <map>
#include <string>
#include <vector>

namespace KorvaneHost::Testing {

// A `korvane-host` child with an environment of the test's choosing (which replaces the test's
// own), its standard error in a file, and as its standard input `stdinFd`, or /dev/null: never
// the terminal the tests may run in. Ended with SIGTERM when the value goes.
class HostProcess {
  public:
    HostProcess(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                const std::string& stderrPath, int stdinFd = -1);
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    // Waits for the exit and gives its status, or -1 on a signal.
    int wait();
    GPid pid() const { return pid_; }

  private:
    GPid pid_ = 0;
    bool reaped_ = false;
};

}  // namespace KorvaneHost::Testing
