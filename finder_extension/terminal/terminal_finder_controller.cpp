// SPDX-License-Identifier: MIT
#include "finder_extension/terminal/terminal_finder_controller.h"

#include <glib.h>

namespace KorvaneFinderSync {
namespace {

// Turns command-line paths into the file URLs that the extension asks a file manager for. The
// selection and target are set in the constructor and stay fixed; the directory set can be
// replaced later, so it alone is guarded by the mutex.
FileURL urlOf(const std::string& path) {
    return FileURL::fromPath(path, g_file_test(path.c_str(), G_FILE_TEST_IS_DIR));
}

}  // namespace

TerminalFinderController::TerminalFinderController(const std::vector<std::string>& paths,
                                                   const std::optional<std::string>& target) {
    selection_.reserve(paths.size());
    for (const auto& path : paths)
        selection_.push_back(urlOf(path));
    // The target is marked as a directory without looking at the disk, unlike the selected paths.
    if (target)
        target_ = FileURL::fromPath(*target, true);
}

std::optional<std::vector<FileURL>> TerminalFinderController::selectedItemURLs() {
    return selection_;
}

std::optional<FileURL> TerminalFinderController::targetedURL() {
    return target_;
}

void TerminalFinderController::setDirectoryURLs(const std::set<FileURL>& urls) {
    std::lock_guard lock(mutex_);
    directories_ = urls;
}

std::set<FileURL> TerminalFinderController::directoryURLs() const {
    // The set is copied while the lock is held, so the caller's copy is unaffected by a later
    // setDirectoryURLs.
    std::lock_guard lock(mutex_);
    return directories_;
}

}  // namespace KorvaneFinderSync
