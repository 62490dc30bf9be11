// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Names of icons for files, for the front to resolve in its icon theme.
namespace KorvaneFinderSync::FileIcons {

// The Icon= of a desktop entry when `path` is one (a name or an absolute path), else the first
// themed name of the icon of the file's content type; "" when there is none.
std::string iconName(const std::string& path);

}  // namespace KorvaneFinderSync::FileIcons
