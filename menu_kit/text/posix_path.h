// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

// POSIX path texts taken apart and put together. Text only: nothing is looked up on disk, "."
// and ".." stay, links are not followed, and repeated "/" inside a path are kept. The views
// returned point into the path given (or at a literal), so they live as long as it does.
namespace FinderMenuKit::PosixPath {

// The path without trailing "/"; "/" and a path of slashes only give "/", "" stays "".
std::string_view withoutTrailingSlashes(std::string_view path);

// The last component, trailing "/" ignored: "/a/b/" gives "b", "/" gives "/", "b" gives "b".
std::string_view lastComponent(std::string_view path);

// The folder that holds the last component, trailing "/" ignored and without the "/" before
// that component: "/a/b/" gives "/a", "/a" and "/" give "/", "b" and "" give ".".
std::string_view parent(std::string_view path);

// A path as the folder holding its item and the item's name (parent and lastComponent);
// nothing for the root, an empty path, or a bare name without any "/".
struct ItemInFolder {
    std::string folder;
    std::string name;
};
std::optional<ItemInFolder> split(std::string_view path);

// `folder` and `name` with exactly one "/" between them: "/a//" and "b" give "/a/b"; "/" and
// "" as the folder both give "/b".
std::string joined(std::string_view folder, std::string_view name);

// Whether `path` is `folder` or lies below it, at a component boundary: "/a" holds "/a" and
// "/a/b" but not "/ab"; "/" holds every absolute path.
bool isWithin(std::string_view path, std::string_view folder);

}  // namespace FinderMenuKit::PosixPath
