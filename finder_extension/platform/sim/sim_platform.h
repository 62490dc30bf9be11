// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "finder_extension/platform/platform.h"
#include "finder_extension/platform/sim/sim_alerts.h"
#include "finder_extension/platform/sim/sim_clock.h"
#include "finder_extension/platform/sim/sim_distributed_center.h"
#include "finder_extension/platform/sim/sim_event_flags.h"
#include "finder_extension/platform/sim/sim_file_system.h"
#include "finder_extension/platform/sim/sim_finder_controller.h"
#include "finder_extension/platform/sim/sim_images.h"
#include "finder_extension/platform/sim/sim_localization.h"
#include "finder_extension/platform/sim/sim_logger.h"
#include "finder_extension/platform/sim/sim_main_queue.h"
#include "finder_extension/platform/sim/sim_pasteboard.h"
#include "finder_extension/platform/sim/sim_workspace.h"

namespace KorvaneFinderSync::Sim {

// Every simulated service, wired together: the center and the workspace deliver through the
// main queue, which runs on the clock.
struct SimPlatform {
    // The extension's sandbox home, as the platform reports it.
    static constexpr const char* defaultHome =
        "/Users/kv/Library/Containers/com.velbrook.korvane.finder-sync/Data";

    explicit SimPlatform(std::string home = defaultHome);
    ~SimPlatform();
    SimPlatform(const SimPlatform&) = delete;
    SimPlatform& operator=(const SimPlatform&) = delete;

    std::shared_ptr<SimClock> clock;
    std::shared_ptr<SimMainQueue> mainQueue;
    std::shared_ptr<SimFinderController> finderController;
    std::shared_ptr<SimFileSystem> fileSystem;
    std::shared_ptr<SimWorkspace> workspace;
    std::shared_ptr<SimDistributedCenter> distributedCenter;
    std::shared_ptr<SimPasteboard> pasteboard;
    std::shared_ptr<SimEventFlags> eventFlags;
    std::shared_ptr<SimAlerts> alerts;
    std::shared_ptr<SimImages> images;
    std::shared_ptr<SimLocalization> localization;
    std::shared_ptr<SimLogger> logger;

    Platform platform() const;
};

}  // namespace KorvaneFinderSync::Sim
