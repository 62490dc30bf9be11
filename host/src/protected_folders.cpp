// SPDX-License-Identifier: MIT
#include "host/src/protected_folders.h"

#include <glib.h>

#include <array>
#include <cstdlib>
#include <string_view>

#include "menu_kit/config/user_dirs_file.h"
#include "menu_kit/files/delete_protection.h"
#include "menu_kit/text/posix_path.h"

namespace KorvaneHost {
namespace {

namespace PosixPath = FinderMenuKit::PosixPath;

// Builds the list of a user's protected folders from environment variables, the user directories
// file and fixed names. protectedFoldersOf works out the base folders first, because the
// configuration folder among them says where the user directories file is read. The environment
// comes in as a function: processEnvironment reads the real one, while noEnvironment leaves every
// base folder at its default.
struct NamedFolder {
    const char* key;
    std::string_view defaultName;
};

constexpr std::array<NamedFolder, 8> kUserDirectories = {{
    {"XDG_DESKTOP_DIR", "Desktop"},
    {"XDG_DOCUMENTS_DIR", "Documents"},
    {"XDG_DOWNLOAD_DIR", "Downloads"},
    {"XDG_MUSIC_DIR", "Music"},
    {"XDG_PICTURES_DIR", "Pictures"},
    {"XDG_VIDEOS_DIR", "Videos"},
    {"XDG_TEMPLATES_DIR", "Templates"},
    {"XDG_PUBLICSHARE_DIR", "Public"},
}};

constexpr std::array<NamedFolder, 4> kBaseDirectories = {{
    {"XDG_CONFIG_HOME", ".config"},
    {"XDG_DATA_HOME", ".local/share"},
    {"XDG_STATE_HOME", ".local/state"},
    {"XDG_CACHE_HOME", ".cache"},
}};

constexpr std::array<std::string_view, 2> kKeyFolders = {".ssh", ".gnupg"};

// The XDG rules ignore a base folder that is not absolute.
std::string baseFolder(const NamedFolder& folder, const std::string& home,
                       const EnvironmentLookup& environment) {
    // The empty check has to come before front(), which is undefined on an empty string. A
    // relative value such as "cfg" for XDG_CONFIG_HOME falls through to .config under the home.
    if (auto value = environment(folder.key); value && !value->empty() && value->front() == '/') {
        return std::string(PosixPath::withoutTrailingSlashes(*value));
    }
    return PosixPath::joined(home, folder.defaultName);
}

}  // namespace

ProtectedFolders protectedFoldersOf(const std::string& givenHome,
                                    const EnvironmentLookup& environment) {
    // Trimmed once here, because the user directories are compared with this form below to find
    // those that are switched off.
    const std::string home(PosixPath::withoutTrailingSlashes(givenHome));
    ProtectedFolders result{home, {}};
    std::string configHome;
    for (const NamedFolder& folder : kBaseDirectories) {
        result.folders.push_back(baseFolder(folder, home, environment));
        if (std::string_view(folder.key) == "XDG_CONFIG_HOME") {
            // Copied, since a reference from back() may dangle after the next push_back.
            configHome = result.folders.back();
        }
    }
    const std::string userDirs = FinderMenuKit::UserDirsFile::read(configHome);
    for (const NamedFolder& folder : kUserDirectories) {
        // No value means the usual name, a value equal to the home adds nothing, and any other
        // value is taken as it is, even outside the home.
        auto configured = FinderMenuKit::UserDirsFile::value(userDirs, folder.key, home);
        if (!configured) {
            result.folders.push_back(PosixPath::joined(home, folder.defaultName));
        } else if (*configured != home) {
            result.folders.push_back(std::move(*configured));
        }
    }
    for (std::string_view name : kKeyFolders) {
        result.folders.push_back(PosixPath::joined(home, name));
    }
    for (std::string_view name : FinderMenuKit::DeleteProtection::homeFolders) {
        result.folders.push_back(PosixPath::joined(home, name));
    }
    return result;
}

std::string userHome() {
    // GLib owns this string, so it is copied; a null pointer becomes an empty home, as std::string
    // cannot be built from null.
    const char* home = g_get_home_dir();
    return home != nullptr ? home : "";
}

std::optional<std::string> processEnvironment(const char* name) {
    // A variable set to nothing comes back as an empty string, not as nullopt; baseFolder treats
    // the two alike.
    const char* value = std::getenv(name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

std::optional<std::string> noEnvironment(const char*) {
    return std::nullopt;
}

}  // namespace KorvaneHost
