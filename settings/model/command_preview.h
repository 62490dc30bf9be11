// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "menu_kit/config/external_app.h"

namespace KorvaneSettings {

// The example the window expands an application's arguments for, so the user sees what a click
// would start before saving.
struct PreviewExample {
    std::string selectedFile;  // a file, never a folder
    std::string targetFolder;  // the folder the menu is opened on
    std::string home;          // paths under it are shown with "~"; none when empty
};

// An example file under the home folder, "~/Documents/<fileName>", its paths shown with "~".
// The name is the caller's, so the example speaks the window's language.
PreviewExample exampleUnder(const std::string& home, const std::string& fileName);

// The command line a click on the example file would start, quoted as a shell would need it:
// the program, then the expanded arguments. The kit's expander does the expanding.
std::string previewCommand(const std::string& program, const std::vector<std::string>& arguments,
                           bool passesDirectory, const PreviewExample& example);

// Only the expanded arguments of that command line; empty when there are none.
std::string previewArguments(const std::vector<std::string>& arguments, bool passesDirectory,
                             const PreviewExample& example);

// The user's argument line split into arguments: white space separates, single and double
// quotes keep spaces, a backslash takes the next character as it is. Nothing when a quote is
// left open.
std::optional<std::vector<std::string>> splitArguments(const std::string& line);

// The arguments as one line that splitArguments gives back unchanged.
std::string joinArguments(const std::vector<std::string>& arguments);

}  // namespace KorvaneSettings
