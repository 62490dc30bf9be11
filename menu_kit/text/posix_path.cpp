// SPDX-License-Identifier: MIT
#include "menu_kit/text/posix_path.h"

namespace FinderMenuKit::PosixPath {

// Takes path texts apart by trimming trailing slashes first and then cutting at the last slash
// left. The parts are views into the argument until split copies them into owned strings. isWithin
// alone skips the trimming and compares the texts as given.
std::string_view withoutTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    return path;
}

std::string_view lastComponent(std::string_view path) {
    const std::string_view trimmed = withoutTrailingSlashes(path);
    if (trimmed == "/") {
        return trimmed;
    }
    const std::size_t slash = trimmed.rfind('/');
    return slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string_view parent(std::string_view path) {
    const std::string_view trimmed = withoutTrailingSlashes(path);
    const std::size_t slash = trimmed.rfind('/');
    if (slash == std::string_view::npos) {
        return ".";
    }
    // A slash at index 0 is kept, so "/a" gives "/". The second trim serves repeated slashes:
    // "/a//b" is cut to "/a/", then to "/a".
    return withoutTrailingSlashes(trimmed.substr(0, slash == 0 ? 1 : slash));
}

std::optional<ItemInFolder> split(std::string_view path) {
    const std::string_view trimmed = withoutTrailingSlashes(path);
    if (trimmed == "/" || trimmed.find('/') == std::string_view::npos) {
        return std::nullopt;
    }
    return ItemInFolder{std::string(parent(trimmed)), std::string(lastComponent(trimmed))};
}

std::string joined(std::string_view folder, std::string_view name) {
    std::string path(withoutTrailingSlashes(folder));
    // After trimming, only the root still ends in a slash.
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

bool isWithin(std::string_view path, std::string_view folder) {
    if (!path.starts_with(folder)) {
        return false;
    }
    // Equal sizes are ruled out before indexing, which keeps path[folder.size()] inside the text.
    return path.size() == folder.size() || folder.ends_with('/') || path[folder.size()] == '/';
}

}  // namespace FinderMenuKit::PosixPath
