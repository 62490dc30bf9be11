// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "finder_extension/platform/main_queue.h"
#include "finder_extension/platform/workspace.h"

namespace KorvaneFinderSync::Sim {

// Running and installed applications, launches whose completion a test reports from a thread of
// its own, file icons counted per path, and volume events delivered through the main queue.
class SimWorkspace : public Workspace {
  public:
    explicit SimWorkspace(std::shared_ptr<MainQueue> mainQueue);

    int runningApplicationCount(std::string_view bundleID) override;
    std::optional<FileURL> urlForApplication(std::string_view bundleID) override;
    void openApplication(const FileURL& application,
                         const std::map<std::string, std::string>& environment,
                         std::function<void(std::optional<std::string> error)> completion) override;
    ImageRef iconForFile(const std::string& path) override;
    ObserverToken observeVolumeEvents(VolumeEventName name,
                                      std::function<void(const VolumeEvent&)> handler) override;

    void setRunningCount(const std::string& bundleID, int count);
    void install(const std::string& bundleID, const FileURL& location);
    void uninstall(const std::string& bundleID);

    struct Launch {
        FileURL application;
        std::map<std::string, std::string> environment;
    };
    std::vector<Launch> launches() const;
    std::size_t pendingLaunchCount() const;
    // Reports every launch not yet reported as finished, with the error or none, each from a
    // thread of its own; returns once those threads are done.
    void completeLaunches(std::optional<std::string> error);

    // Forgets the launches not yet reported, unreported.
    void discardPendingLaunches();

    std::size_t iconFetchCount(const std::string& path) const;
    std::size_t iconFetchCount() const;

    // Hands the event to the observers of its name on the main queue, as the platform does.
    void deliver(const VolumeEvent& event);

  private:
    std::shared_ptr<MainQueue> mainQueue_;
    mutable std::mutex mutex_;
    std::map<std::string, int> running_;
    std::map<std::string, FileURL> installed_;
    std::vector<Launch> launches_;
    std::vector<std::function<void(std::optional<std::string>)>> pendingCompletions_;
    std::map<std::string, std::size_t> iconFetches_;
    std::vector<std::pair<VolumeEventName, std::function<void(const VolumeEvent&)>>> observers_;
};

}  // namespace KorvaneFinderSync::Sim
