// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "menu_kit/config/finder_menu_config.h"

namespace KorvaneFinderSync {

// What became of one read of the configuration file.
struct ConfigFileRead {
    enum class Outcome {
        read,
        // No file yet: the host application writes it when it first runs.
        missing,
        // A file stands there, but there is no configuration in it to take.
        doesNotRead,
    };
    Outcome outcome = Outcome::missing;
    std::optional<FinderMenuKit::FinderMenuConfig> config;  // when read
    std::string reason;                                     // why it does not read
};

// The configuration in a file's text: `text` is nothing when the file could not be read, and
// `present` says whether a file stands there at all.
ConfigFileRead configFromFileText(const std::optional<std::string>& text, bool present);

}  // namespace KorvaneFinderSync
