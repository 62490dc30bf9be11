// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>

#include "finder_extension/terminal/terminal_options.h"
#include "tools/command_line/exit_status.h"

namespace KorvaneFinderSync {

// What the shared exit statuses mean for korvane-finder-sync.
// A menu printed; copied, acknowledged or launched.
inline constexpr int exitSucceeded = KorvaneCommandLine::kExitOK;
// An alert was shown (a click dropped for want of a key among them), or there is no session bus.
inline constexpr int exitAlerted = KorvaneCommandLine::kExitRefused;
// Bad arguments, or an entry that is not in the menu.
inline constexpr int exitUsage = KorvaneCommandLine::kExitUsage;

// Runs one command of the terminal front on the user's session bus, printing to `out` and
// `err`. The calling thread becomes the extension's main thread.
int runTerminalFront(const TerminalOptions& options, std::ostream& out, std::ostream& err);

}  // namespace KorvaneFinderSync
