// SPDX-License-Identifier: MIT
#include "finder_extension/platform/sim/sim_platform.h"

namespace KorvaneFinderSync::Sim {

SimPlatform::SimPlatform(std::string home)
    : clock(std::make_shared<SimClock>()),
      mainQueue(std::make_shared<SimMainQueue>(clock)),
      finderController(std::make_shared<SimFinderController>()),
      fileSystem(std::make_shared<SimFileSystem>(std::move(home))),
      workspace(std::make_shared<SimWorkspace>(mainQueue)),
      distributedCenter(std::make_shared<SimDistributedCenter>(mainQueue)),
      pasteboard(std::make_shared<SimPasteboard>()),
      eventFlags(std::make_shared<SimEventFlags>()),
      alerts(std::make_shared<SimAlerts>()),
      images(std::make_shared<SimImages>()),
      localization(std::make_shared<SimLocalization>()),
      logger(std::make_shared<SimLogger>()) {}

SimPlatform::~SimPlatform() {
    mainQueue->discardPending();
    workspace->discardPendingLaunches();
}

Platform SimPlatform::platform() const {
    Platform platform;
    platform.mainQueue = mainQueue;
    platform.finderController = finderController;
    platform.fileSystem = fileSystem;
    platform.workspace = workspace;
    platform.distributedCenter = distributedCenter;
    platform.pasteboard = pasteboard;
    platform.eventFlags = eventFlags;
    platform.alerts = alerts;
    platform.images = images;
    platform.localization = localization;
    platform.logger = logger;
    platform.clock = clock;
    return platform;
}

}  // namespace KorvaneFinderSync::Sim
