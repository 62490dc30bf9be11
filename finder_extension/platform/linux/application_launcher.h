// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>

#include "linux/outcome.h"

// Starts the program of a desktop entry directly, with variables added to its environment: no
// bus activation (it could not carry the variables), no startup notification (so it is not
// brought to the front), in a session of its own (so that it outlives the terminal or the file
// manager that started it) and with its output discarded.
namespace KorvaneFinderSync::ApplicationLauncher {

// Blocks until the program has been spawned.
KorvaneLinux::Status launch(const std::string& desktopEntryPath,
                            const std::map<std::string, std::string>& environment);

}  // namespace KorvaneFinderSync::ApplicationLauncher
