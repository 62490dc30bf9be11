// SPDX-License-Identifier: MIT
#pragma once

#include <glib.h>

#include <cstddef>
#include <string>
#include <vector>

#include "host/src/desktop.h"
#include "linux/file_descriptor.h"

namespace KorvaneHost {

// The error output of the programs of one launch, read by the host: a program that fails at
// once says why there. The programs' end is an ordinary blocking one, as a terminal's would
// be, since programs take a failed write to their error output for a reason to give up; only
// the host's end does not block, and the host reads it from its main loop.
class LaunchErrorOutput {
  public:
    // Without a pipe (none could be made), the programs write to the host's error output.
    LaunchErrorOutput();

    // The descriptor to give each program as its error output, or -1 for the host's own.
    int programEnd() const { return programEnd_.get(); }

    // The host may end while a program it started runs on (an editor with unsaved work). A
    // pipe without a reader would then kill the program with SIGPIPE at its next warning. So
    // each program also holds a reader of its own, which it never reads: once the host has
    // gone, what the program writes collects in the pipe, made as large as the system lets a
    // user make it, and the program goes on until that is full. Called in the child between
    // fork and exec with readerForChild(); only async-signal-safe calls.
    int readerForChild() const { return hostEnd_.get(); }
    static void keepReaderInChild(int reader);

  private:
    friend void watchLaunch(const std::vector<GPid>&, LaunchErrorOutput, const std::string&,
                            Desktop::LaunchSettled);
    KorvaneLinux::FileDescriptor programEnd_;
    KorvaneLinux::FileDescriptor hostEnd_;
};

// The most of one launch's error output that the host passes on to its own.
inline constexpr std::size_t kForwardedErrorBytes = 64 * 1024;

// Watches the programs of a launch named `program`, started with `output`'s program end as
// their error output, for the grace period, on the main context. `settled` hears once: the
// problem when one ends within it with an error status, with the last line it wrote; else
// that it started, also when all end well within it, whatever they wrote. Every child is
// reaped, also after the grace period. The error output is read until its last writer closes
// it (a child of a program may hold it long after the program ended), so that no program
// waits on a full pipe while the host runs; the first kForwardedErrorBytes go to the host's
// error output, and the count of the rest follows when it ends. Children started over D-Bus
// are not here: an empty list is settled at once, as started.
void watchLaunch(const std::vector<GPid>& children, LaunchErrorOutput output,
                 const std::string& program, Desktop::LaunchSettled settled);

// The launches whose programs or error output are still watched; for tests.
std::size_t watchedLaunchCount();

}  // namespace KorvaneHost
