// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace KorvaneHost {

// A terminal or editor that Linux users have, with the arguments that open it in the chosen
// folder or on the chosen files. The kit's own table knows other systems' applications; this is
// the host's, for `korvane-host config add-app --preset`.
struct LinuxAppPreset {
    std::string name;                    // its English name
    std::string desktopID;               // its desktop entry's id, as its package installs it
    std::string program;                 // the program, looked up on PATH
    std::vector<std::string> arguments;  // with the placeholders {dir}, {file}
    bool passesDirectory = false;        // a terminal: handed folders
};

const std::vector<LinuxAppPreset>& linuxPresets();

// The preset whose desktop id or English name is `nameOrID` (letter case aside), or nullptr.
const LinuxAppPreset* findLinuxPreset(std::string_view nameOrID);

}  // namespace KorvaneHost
