// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "finder_extension/platform/file_system.h"
#include "finder_extension/platform/finder_controller.h"
#include "finder_extension/platform/main_queue.h"
#include "finder_extension/platform/workspace.h"

namespace KorvaneFinderSync {

// Keeps the file manager's monitored directory set at the root directory plus every mounted,
// non-hidden volume, republishing it only when its members change. Main thread only.
class VolumeRootWatcher : public std::enable_shared_from_this<VolumeRootWatcher> {
  public:
    VolumeRootWatcher(std::shared_ptr<Workspace> workspace, std::shared_ptr<FileSystem> fileSystem,
                      std::shared_ptr<FinderController> finderController,
                      std::shared_ptr<MainQueue> mainQueue);

    static FileURL rootDirectory();

    // Registers for volume events and publishes the first full scan. Called once.
    void start();

    // The set last published.
    const std::set<FileURL>& roots() const { return roots_; }

  private:
    void handle(const VolumeEvent& event);
    void apply(bool isUnmount, const std::optional<FileURL>& volume,
               const std::optional<FileURL>& oldVolume);
    void publish(std::set<FileURL> candidate);
    std::set<FileURL> fullScan() const;

    std::shared_ptr<Workspace> workspace_;
    std::shared_ptr<FileSystem> fileSystem_;
    std::shared_ptr<FinderController> finderController_;
    std::shared_ptr<MainQueue> mainQueue_;

    std::vector<ObserverToken> observers_;
    std::set<FileURL> roots_;
};

}  // namespace KorvaneFinderSync
