#pragma once

#include <iosfwd>

#include "finder_extension/terminal/terminal_options.h"

namespace KorvaneFinderSync {

// Exit codes of korvane-finder-sync.
inline constexpr int exitSucceeded = 0;  // a menu printed; copied, acknowledged or launched
inline constexpr int exitAlerted = 1;    // an alert was shown, or there is no session bus
inline constexpr int exitUsage = 2;      // bad arguments, or an entry that is not in the menu

// Runs one command of the terminal front on the user's session bus, printing to `out` and
// `err`. The calling thread becomes the extension's main thread.
int runTerminalFront(const TerminalOptions& options, std::ostream& out, std::ostream& err);

}  // namespace KorvaneFinderSync
