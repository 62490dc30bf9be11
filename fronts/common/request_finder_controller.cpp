// SPDX-License-Identifier: MIT
#include "fronts/common/request_finder_controller.h"

namespace KorvaneFinderSync {

// Keeps the newest request's selection and target as one guarded value and the published directory
// paths as another. serve() has to run before the extension asks its questions, since both answers
// are read from what it stored.
RequestFinderController::RequestFinderController() = default;

void RequestFinderController::serve(const FrontRequest& request) {
    served_.set(Served{request.selection, request.target});
}

std::vector<std::string> RequestFinderController::directoryPaths() const {
    return directoryPaths_.get();
}

// An empty selection comes back as an empty list, not as nullopt.
std::optional<std::vector<FileURL>> RequestFinderController::selectedItemURLs() {
    return served_.read([](const Served& s) { return s.selection; });
}

std::optional<FileURL> RequestFinderController::targetedURL() {
    return served_.read([](const Served& s) { return s.target; });
}

void RequestFinderController::setDirectoryURLs(const std::set<FileURL>& urls) {
    std::vector<std::string> paths;
    paths.reserve(urls.size());
    for (const FileURL& url : urls)
        paths.push_back(url.path());
    directoryPaths_.set(std::move(paths));
}

}  // namespace KorvaneFinderSync
