// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The XDG user directories file, user-dirs.dirs in the configuration folder, which names the
// user's desktop, documents and other folders in lines written for a shell to source:
//   XDG_DESKTOP_DIR="$HOME/Desktop"   or   XDG_DESKTOP_DIR="/absolute/path"
namespace FinderMenuKit::UserDirsFile {

// The file in `configHome`, or "" when there is none. Only a regular file of reasonable size is
// read, without blocking, so a pipe or a device put there cannot hold the reader up.
std::string read(const std::string& configHome);

// The path the file's text gives `key` (XDG_DESKTOP_DIR, ...), without trailing "/", with
// "$HOME" replaced by `home`; the last line that sets it wins, as in a shell. Lines of any
// other form set nothing.
std::optional<std::string> value(std::string_view contents, std::string_view key,
                                 const std::string& home);

}  // namespace FinderMenuKit::UserDirsFile
