// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Where the host application and the extension keep their files on a Linux desktop. Nothing
// lands visibly in the user's home folder: the host's home is a data directory of its own, and
// the extension's home lies inside it, so the kit's two shared-directory rules meet in one place.
//
// The host's home: $KORVANE_HOME when set (tests), else $XDG_DATA_HOME/korvane, else
// $HOME/.local/share/korvane. The extension's home: the host's home joined with the kit's
// container data path.
namespace KorvaneLinux::LinuxHomes {

std::string hostHome();
std::string extensionHome();

}  // namespace KorvaneLinux::LinuxHomes
