/*
 * Tells whether an absolute path is one of the given directories or lies below one; relative and
 * empty paths are never covered.
 */
#include "nautilus/directory_coverage.h"

namespace KorvaneFinderSync::DirectoryCoverage {

bool covers(const std::vector<std::string>& directoryPaths, std::string_view path) {
    if (path.empty() || path.front() != '/')
        return false;
    for (const std::string& directory : directoryPaths) {
        if (directory == "/")
            return true;
        if (path.substr(0, directory.size()) != directory)
            continue;
        // "/a/Work" covers "/a/Work/x" but not "/a/Workshop".
        if (path.size() == directory.size() || path[directory.size()] == '/')
            return true;
    }
    return false;
}

}  // namespace KorvaneFinderSync::DirectoryCoverage
