// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/desktop_entry_locator.h"

#include <glib.h>

#include <cstdlib>

#include "menu_kit/text/posix_path.h"

namespace KorvaneFinderSync::DesktopEntryLocator {
namespace {

// Turns a desktop id into the path of the entry file in force. find() refuses ids that cannot be a
// plain file name, walks the list from dataDirectories() and stops at the first regular file,
// where isHiddenEntry() decides between that path and nothing. An unset variable and an empty one
// look the same here, so both lead to the defaults.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// A file that cannot be loaded, or whose Hidden key is absent or no boolean, counts as not hidden,
// so find() still returns its path.
bool isHiddenEntry(const std::string& path) {
    GKeyFile* file = g_key_file_new();
    const bool loaded = g_key_file_load_from_file(file, path.c_str(), G_KEY_FILE_NONE, nullptr);
    const bool hidden = loaded && g_key_file_get_boolean(file, G_KEY_FILE_DESKTOP_GROUP,
                                                         G_KEY_FILE_DESKTOP_KEY_HIDDEN, nullptr);
    g_key_file_free(file);
    return hidden;
}

}  // namespace

std::vector<std::string> dataDirectories() {
    std::vector<std::string> directories;
    std::string dataHome = environment("XDG_DATA_HOME");
    // Empty text is not absolute either, so this one test sends unset, empty and relative values
    // to the default.
    if (!g_path_is_absolute(dataHome.c_str())) {
        std::string home = environment("HOME");
        dataHome = FinderMenuKit::PosixPath::joined(home.empty() ? g_get_home_dir() : home,
                                                    ".local/share");
    }
    directories.push_back(dataHome);

    std::string dataDirs = environment("XDG_DATA_DIRS");
    // The default replaces only an empty variable; a list holding nothing but relative entries
    // adds no directory.
    if (dataDirs.empty())
        dataDirs = "/usr/local/share:/usr/share";
    std::size_t start = 0;
    // For "/a:b:/c" the pieces start at 0, 3 and 5: "/a" is kept, "b" is dropped as relative and
    // "/c" is kept. The last piece ends at the size, 7, so start becomes 8 and the loop ends.
    // Empty pieces are dropped like relative ones.
    while (start <= dataDirs.size()) {
        const auto colon = dataDirs.find(':', start);
        const auto end = colon == std::string::npos ? dataDirs.size() : colon;
        std::string directory = dataDirs.substr(start, end - start);
        if (g_path_is_absolute(directory.c_str()))
            directories.push_back(std::move(directory));
        start = end + 1;
    }
    return directories;
}

std::optional<std::string> find(std::string_view desktopID) {
    // A slash would let the id lead out of the "applications" folder, and an empty id would look
    // for a file named just ".desktop".
    if (desktopID.empty() || desktopID.find('/') != std::string_view::npos)
        return std::nullopt;
    const std::string fileName = std::string(desktopID) + ".desktop";
    for (const auto& directory : dataDirectories()) {
        std::string path = FinderMenuKit::PosixPath::joined(
            FinderMenuKit::PosixPath::joined(directory, "applications"), fileName);
        // The test follows symbolic links, so a link to a regular file counts, while a dangling
        // link or a folder of that name does not shadow later directories.
        if (!g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR))
            continue;
        // The first entry of an id shadows the later ones, also when it deletes the application.
        if (isHiddenEntry(path))
            return std::nullopt;
        return path;
    }
    return std::nullopt;
}

}  // namespace KorvaneFinderSync::DesktopEntryLocator
