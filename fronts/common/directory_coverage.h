// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace KorvaneFinderSync::DirectoryCoverage {

// Whether `path` is one of the directories or lies anywhere below one. Paths are absolute POSIX
// paths without a trailing slash (the root excepted); a directory covers "/a/b" only at a
// component boundary, so "/a" covers "/a/b" but not "/ab".
bool covers(const std::vector<std::string>& directoryPaths, std::string_view path);

}  // namespace KorvaneFinderSync::DirectoryCoverage
