// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The folders of a Linux user that the host never deletes, on top of the kit's rules: those a
// desktop gives the user and those that hold the user's settings, data and keys.
namespace KorvaneHost {

using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

struct ProtectedFolders {
    std::string home;                  // the home folder as the user's session names it
    std::vector<std::string> folders;  // absolute paths as configured, not resolved
};

// For the user whose home folder is `home`:
// - the folders of the XDG user directories file (desktop, documents, download, music,
//   pictures, videos, templates, public share), each under its usual English name when the file
//   does not name it; one pointed at the home folder itself is switched off and adds nothing;
// - the XDG base folders $XDG_CONFIG_HOME, $XDG_DATA_HOME, $XDG_STATE_HOME and $XDG_CACHE_HOME,
//   each by its default under the home folder when unset or not absolute;
// - ~/.ssh and ~/.gnupg, and the kit's standard folder names under the home folder.
// The user directories file is the one in the configuration folder found above.
ProtectedFolders protectedFoldersOf(const std::string& home, const EnvironmentLookup& environment);

// The home folder of the user the host runs for: $HOME, else the password database's.
std::string userHome();

// The environment of this process.
std::optional<std::string> processEnvironment(const char* name);

// An environment with nothing set, so that every folder takes its default under the home folder.
std::optional<std::string> noEnvironment(const char* name);

}  // namespace KorvaneHost
