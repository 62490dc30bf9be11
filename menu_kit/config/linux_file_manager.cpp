// SPDX-License-Identifier: MIT
#include "menu_kit/config/linux_file_manager.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <utility>

#include "menu_kit/config/user_dirs_file.h"
#include "menu_kit/text/posix_path.h"

namespace FinderMenuKit {
namespace {

// Answers the file-system queries on Linux by combining environment variables, the password
// database and the XDG user directories file. The home folder is worked out first, because the
// configuration path, the values in that file and the fallback folders all depend on it. Variables
// are read through the injected function at each call, so nothing is cached and a later change is
// seen.
std::string_view xdgKey(StandardUserFolder folder) {
    switch (folder) {
        case StandardUserFolder::desktop:
            return "XDG_DESKTOP_DIR";
        case StandardUserFolder::documents:
            return "XDG_DOCUMENTS_DIR";
        case StandardUserFolder::downloads:
            return "XDG_DOWNLOAD_DIR";
    }
    return {};
}

std::string_view fallbackName(StandardUserFolder folder) {
    switch (folder) {
        case StandardUserFolder::desktop:
            return "Desktop";
        case StandardUserFolder::documents:
            return "Documents";
        case StandardUserFolder::downloads:
            return "Downloads";
    }
    return {};
}

}  // namespace

LinuxFileManager::LinuxFileManager(Environment environment)
    : environment_(std::move(environment)) {}

std::optional<std::string> LinuxFileManager::processEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    // Copies the text, since the storage getenv points to may change when the environment is
    // modified.
    return std::string(value);
}

std::string LinuxFileManager::homeDirectory() {
    // An empty HOME counts as unset. Trailing slashes are dropped so that the comparison with a
    // configured folder in locations works on one spelling.
    if (auto home = environment_("HOME"); home && !home->empty())
        return std::string(PosixPath::withoutTrailingSlashes(*home));
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no fixed limit, and the buffer then gets 16384 bytes.
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* result = nullptr;
    // A return of 0 with a null result means that no entry exists for the user, so both are
    // tested. pw_dir points into the local buffer and must be copied before returning.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 &&
        result != nullptr && result->pw_dir != nullptr && result->pw_dir[0] != '\0') {
        return std::string(PosixPath::withoutTrailingSlashes(result->pw_dir));
    }
    return "/";
}

std::vector<std::string> LinuxFileManager::locations(StandardUserFolder folder) {
    const std::string home = homeDirectory();
    std::string configHome;
    // An unset, empty or relative value is ignored; with home /home/ada the directory becomes
    // /home/ada/.config.
    if (auto value = environment_("XDG_CONFIG_HOME");
        value && !value->empty() && value->front() == '/') {
        configHome = *value;
    } else {
        configHome = PosixPath::joined(home, ".config");
    }

    const std::optional<std::string> configured =
        UserDirsFile::value(UserDirsFile::read(configHome), xdgKey(folder), home);
    if (configured) {
        // Pointing a user folder at the home folder is how the user-dirs tools switch it off.
        if (*configured == home)
            return {};
        return {*configured};
    }
    return {PosixPath::joined(home, fallbackName(folder))};
}

// stat follows symbolic links, so a link with a missing target reports false, as does a path that
// can't be reached for lack of permission.
bool LinuxFileManager::fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::string LinuxFileManager::displayName(const std::string& path) {
    return std::string(PosixPath::lastComponent(path));
}

}  // namespace FinderMenuKit
