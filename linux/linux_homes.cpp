// SPDX-License-Identifier: MIT
#include "linux/linux_homes.h"

#include <glib.h>

#include <cstdlib>
#include <string_view>

#include "linux/glib_handles.h"
#include "menu_kit/messaging/finder_menu_contract.h"
#include "menu_kit/text/posix_path.h"

namespace KorvaneLinux::LinuxHomes {
namespace {

// Works out the two home directories from environment variables, trying the most specific first. A
// variable that is unset reads the same as an empty one, so both fall through to the next choice.
// The extension's home is built on the result of hostHome(), so the two cannot drift apart.
std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

// Absolute, without "." or ".." components or a trailing slash; symbolic links are kept.
std::string canonical(std::string_view path) {
    // With a null base, a relative path is resolved against the current directory, so a relative
    // KORVANE_HOME depends on where the process was started.
    return GLibHandles::takeString(g_canonicalize_filename(std::string(path).c_str(), nullptr));
}

}  // namespace

std::string hostHome() {
    if (const auto explicitHome = environment("KORVANE_HOME"); !explicitHome.empty())
        return canonical(explicitHome);
    // The XDG rules ignore a relative data directory.
    if (const auto dataHome = environment("XDG_DATA_HOME");
        g_path_is_absolute(std::string(dataHome).c_str()))
        return canonical(FinderMenuKit::PosixPath::joined(dataHome, "korvane"));
    // GLib's answer is asked for only when HOME gives nothing.
    std::string home(environment("HOME"));
    if (home.empty())
        home = g_get_home_dir();
    return canonical(FinderMenuKit::PosixPath::joined(home, ".local/share/korvane"));
}

std::string extensionHome() {
    return FinderMenuKit::PosixPath::joined(hostHome(),
                                            FinderMenuKit::FinderMenuContract::containerDataPath);
}

}  // namespace KorvaneLinux::LinuxHomes
