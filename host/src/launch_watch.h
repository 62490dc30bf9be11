// SPDX-License-Identifier: MIT
#pragma once

#include <glib.h>

#include <vector>

#include "host/src/desktop.h"
#include "linux/file_descriptor.h"

namespace KorvaneHost {

// The error output of the programs of one launch, read by the host: a program that fails at
// once does not always say so by its exit status (xterm whose shell cannot start prints why
// and exits with 0), but it does say so there. What they write is passed on to the host's own
// error output, as when they wrote there themselves.
class LaunchErrorOutput {
  public:
    // Without a pipe (none could be made), the programs write to the host's error output.
    LaunchErrorOutput();

    // The descriptor to give each program as its error output, or -1 for the host's own.
    int programEnd() const { return programEnd_.get(); }

    // The host may end while a program it started runs on (an editor with unsaved work). A
    // pipe without a reader would then kill the program with SIGPIPE at its next warning, and
    // a full pipe would block it. So each program also holds a reader of its own (which it
    // never reads), and its end does not block: a warning written once the host has gone is
    // dropped, and the program goes on. Called in the child between fork and exec with
    // readerForChild(); only async-signal-safe calls.
    int readerForChild() const { return hostEnd_.get(); }
    static void keepReaderInChild(int reader);

  private:
    friend void watchLaunch(const std::vector<GPid>&, LaunchErrorOutput, Desktop::LaunchSettled);
    KorvaneLinux::FileDescriptor programEnd_;
    KorvaneLinux::FileDescriptor hostEnd_;
};

// Watches the programs of a launch, started with `output`'s program end as their error
// output, for the grace period, on the main context. `settled` hears once: the problem when one
// ends within it with an error status, or when all end within it and something was written to
// their error output; else nothing. Every child is reaped, also after the grace period.
// Children started over D-Bus are not here: an empty list is settled at once, as started.
void watchLaunch(const std::vector<GPid>& children, LaunchErrorOutput output,
                 Desktop::LaunchSettled settled);

}  // namespace KorvaneHost
