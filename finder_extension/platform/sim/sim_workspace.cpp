// SPDX-License-Identifier: MIT
#include "finder_extension/platform/sim/sim_workspace.h"

#include <thread>

namespace KorvaneFinderSync::Sim {

SimWorkspace::SimWorkspace(std::shared_ptr<MainQueue> mainQueue)
    : mainQueue_(std::move(mainQueue)) {}

int SimWorkspace::runningApplicationCount(std::string_view bundleID) {
    std::lock_guard lock(mutex_);
    const auto found = running_.find(std::string(bundleID));
    return found == running_.end() ? 0 : found->second;
}

std::optional<FileURL> SimWorkspace::urlForApplication(std::string_view bundleID) {
    std::lock_guard lock(mutex_);
    const auto found = installed_.find(std::string(bundleID));
    if (found == installed_.end())
        return std::nullopt;
    return found->second;
}

void SimWorkspace::openApplication(const FileURL& application,
                                   const std::map<std::string, std::string>& environment,
                                   std::function<void(std::optional<std::string>)> completion) {
    std::lock_guard lock(mutex_);
    launches_.push_back(Launch{application, environment});
    pendingCompletions_.push_back(std::move(completion));
}

ImageRef SimWorkspace::iconForFile(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        ++iconFetches_[path];
    }
    auto image = std::make_shared<PlatformImage>();
    image->name = "icon:" + path;
    image->width = 32;
    image->height = 32;
    return image;
}

ObserverToken SimWorkspace::observeVolumeEvents(VolumeEventName name,
                                                std::function<void(const VolumeEvent&)> handler) {
    std::lock_guard lock(mutex_);
    observers_.emplace_back(name, std::move(handler));
    return std::make_shared<int>(0);
}

void SimWorkspace::setRunningCount(const std::string& bundleID, int count) {
    std::lock_guard lock(mutex_);
    running_[bundleID] = count;
}

void SimWorkspace::install(const std::string& bundleID, const FileURL& location) {
    std::lock_guard lock(mutex_);
    installed_.insert_or_assign(bundleID, location);
}

void SimWorkspace::uninstall(const std::string& bundleID) {
    std::lock_guard lock(mutex_);
    installed_.erase(bundleID);
}

std::vector<SimWorkspace::Launch> SimWorkspace::launches() const {
    std::lock_guard lock(mutex_);
    return launches_;
}

std::size_t SimWorkspace::pendingLaunchCount() const {
    std::lock_guard lock(mutex_);
    return pendingCompletions_.size();
}

void SimWorkspace::completeLaunches(std::optional<std::string> error) {
    std::vector<std::function<void(std::optional<std::string>)>> completions;
    {
        std::lock_guard lock(mutex_);
        completions.swap(pendingCompletions_);
    }
    std::vector<std::thread> threads;
    for (auto& completion : completions)
        threads.emplace_back([completion = std::move(completion), error] { completion(error); });
    for (auto& thread : threads)
        thread.join();
}

void SimWorkspace::discardPendingLaunches() {
    std::vector<std::function<void(std::optional<std::string>)>> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(pendingCompletions_);
}

std::size_t SimWorkspace::iconFetchCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto found = iconFetches_.find(path);
    return found == iconFetches_.end() ? 0 : found->second;
}

std::size_t SimWorkspace::iconFetchCount() const {
    std::lock_guard lock(mutex_);
    std::size_t total = 0;
    for (const auto& [path, count] : iconFetches_)
        total += count;
    return total;
}

void SimWorkspace::deliver(const VolumeEvent& event) {
    std::vector<std::function<void(const VolumeEvent&)>> handlers;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [name, handler] : observers_) {
            if (name == event.name)
                handlers.push_back(handler);
        }
    }
    for (auto& handler : handlers)
        mainQueue_->post([handler = std::move(handler), event] { handler(event); });
}

}  // namespace KorvaneFinderSync::Sim
