// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <string>

#include "linux/outcome.h"
#include "menu_kit/config/finder_menu_config.h"

// The one way a changed configuration reaches the shared directory, for every program that
// changes it (the config command, the settings window): the whole document replaced at once in
// the private directory, then running extensions told to reread it.
namespace KorvaneHost {

// Makes sure of the private directory and replaces the file whole; the file is untouched on
// failure.
KorvaneLinux::Status writeConfigDocument(const std::string& sharedDirectory,
                                         const FinderMenuKit::FinderMenuConfig& config);

// Posts a sealed configChanged event on the session bus. Without a key there is no extension
// that could check it; a missing bus is reported on `err`.
void announceConfigChanged(const std::string& sharedDirectory, std::ostream& err);

}  // namespace KorvaneHost
