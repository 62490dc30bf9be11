// SPDX-License-Identifier: MIT
#include "finder_extension/src/config_file_read.h"

#include <exception>

#include "menu_kit/config/config_file.h"

namespace KorvaneFinderSync {

// Sorts one read into three outcomes: without text, `present` decides between missing and
// unreadable, and with text the parser decides, its exception becoming the reason instead of
// reaching the caller.
ConfigFileRead configFromFileText(const std::optional<std::string>& text, bool present) {
    using Outcome = ConfigFileRead::Outcome;
    if (!text) {
        return present ? ConfigFileRead{Outcome::doesNotRead, std::nullopt, "it cannot be opened"}
                       : ConfigFileRead{};
    }
    try {
        return {Outcome::read, FinderMenuKit::ConfigFile::read(*text), ""};
    } catch (const std::exception& error) {
        return {Outcome::doesNotRead, std::nullopt, error.what()};
    }
}

}  // namespace KorvaneFinderSync
