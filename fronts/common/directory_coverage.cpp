// SPDX-License-Identifier: MIT
#include "fronts/common/directory_coverage.h"

#include <algorithm>

#include "menu_kit/text/posix_path.h"

namespace KorvaneFinderSync::DirectoryCoverage {

// Tests a path against each listed directory until PosixPath::isWithin accepts one. The leading
// slash is checked first, so an empty or relative text is refused even when "/" is listed, and an
// empty list covers nothing.
bool covers(const std::vector<std::string>& directoryPaths, std::string_view path) {
    if (path.empty() || path.front() != '/')
        return false;
    return std::any_of(directoryPaths.begin(), directoryPaths.end(),
                       [path](const std::string& directory) {
                           return FinderMenuKit::PosixPath::isWithin(path, directory);
                       });
}

}  // namespace KorvaneFinderSync::DirectoryCoverage
