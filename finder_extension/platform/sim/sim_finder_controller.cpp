// SPDX-License-Identifier: MIT
#include "finder_extension/platform/sim/sim_finder_controller.h"

namespace KorvaneFinderSync::Sim {

std::optional<std::vector<FileURL>> SimFinderController::selectedItemURLs() {
    std::lock_guard lock(mutex_);
    return selection_;
}

std::optional<FileURL> SimFinderController::targetedURL() {
    std::lock_guard lock(mutex_);
    return target_;
}

void SimFinderController::setDirectoryURLs(const std::set<FileURL>& urls) {
    std::lock_guard lock(mutex_);
    published_.push_back(urls);
}

void SimFinderController::setSelection(std::optional<std::vector<FileURL>> urls) {
    std::lock_guard lock(mutex_);
    selection_ = std::move(urls);
}

void SimFinderController::setTarget(std::optional<FileURL> url) {
    std::lock_guard lock(mutex_);
    target_ = std::move(url);
}

std::vector<std::set<FileURL>> SimFinderController::publishedSets() const {
    std::lock_guard lock(mutex_);
    return published_;
}

}  // namespace KorvaneFinderSync::Sim
