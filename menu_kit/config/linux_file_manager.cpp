#include "menu_kit/config/linux_file_manager.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string_view>
#include <utility>

#include "menu_kit/text/posix_path.h"

namespace FinderMenuKit {
namespace {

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

std::string_view trimmedLeft(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

// One line of user-dirs.dirs, which is written for a shell to source:
//   XDG_DESKTOP_DIR="$HOME/Desktop"   or   XDG_DESKTOP_DIR="/absolute/path"
// Gives the path when the line sets `key`; lines of any other form set nothing.
std::optional<std::string> valueOfLine(std::string_view line, std::string_view key,
                                       const std::string& home) {
    line = trimmedLeft(line);
    if (line.substr(0, key.size()) != key)
        return std::nullopt;
    line = trimmedLeft(line.substr(key.size()));
    if (line.empty() || line.front() != '=')
        return std::nullopt;
    line = trimmedLeft(line.substr(1));
    if (line.empty() || line.front() != '"')
        return std::nullopt;
    line.remove_prefix(1);

    std::string path;
    constexpr std::string_view kHome = "$HOME";
    if (line.substr(0, kHome.size()) == kHome &&
        (line.size() == kHome.size() || line[kHome.size()] == '/' || line[kHome.size()] == '"')) {
        path = home;
        line.remove_prefix(kHome.size());
    } else if (line.empty() || line.front() != '/') {
        return std::nullopt;
    }
    bool closed = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            closed = true;
            break;
        }
        if (c == '\\' && i + 1 < line.size()) {
            path.push_back(line[++i]);
        } else {
            path.push_back(c);
        }
    }
    if (!closed)
        return std::nullopt;
    return std::string(PosixPath::withoutTrailingSlashes(path));
}

}  // namespace

LinuxFileManager::LinuxFileManager(Environment environment)
    : environment_(std::move(environment)) {}

std::optional<std::string> LinuxFileManager::processEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

std::string LinuxFileManager::homeDirectory() {
    if (auto home = environment_("HOME"); home && !home->empty())
        return std::string(PosixPath::withoutTrailingSlashes(*home));
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 &&
        result != nullptr && result->pw_dir != nullptr && result->pw_dir[0] != '\0') {
        return std::string(PosixPath::withoutTrailingSlashes(result->pw_dir));
    }
    return "/";
}

std::vector<std::string> LinuxFileManager::locations(StandardUserFolder folder) {
    const std::string home = homeDirectory();
    std::string configHome;
    if (auto value = environment_("XDG_CONFIG_HOME");
        value && !value->empty() && value->front() == '/') {
        configHome = *value;
    } else {
        configHome = PosixPath::joined(home, ".config");
    }

    std::optional<std::string> configured;
    std::ifstream file(PosixPath::joined(configHome, "user-dirs.dirs"));
    for (std::string line; std::getline(file, line);) {
        if (auto value = valueOfLine(line, xdgKey(folder), home))
            configured = std::move(value);  // the last assignment wins, as in a shell
    }
    if (configured) {
        // Pointing a user folder at the home folder is how the user-dirs tools switch it off.
        if (*configured == home)
            return {};
        return {*configured};
    }
    return {PosixPath::joined(home, fallbackName(folder))};
}

bool LinuxFileManager::fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::string LinuxFileManager::displayName(const std::string& path) {
    return std::string(PosixPath::lastComponent(path));
}

}  // namespace FinderMenuKit
