// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace KorvaneSettings {

// The absolute path of a program as the user typed it: a path containing "/" when it names an
// executable file, a bare name looked up in `searchPath` (colon-separated, like $PATH). Nothing
// when there is no such program.
std::optional<std::string> resolveProgram(const std::string& typed, const std::string& searchPath);

// What an application's path may be: a desktop entry file that exists, or an executable file.
bool programExists(const std::string& path);

}  // namespace KorvaneSettings
