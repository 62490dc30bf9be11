// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "finder_extension/platform/alerts.h"
#include "finder_extension/platform/clock.h"
#include "finder_extension/platform/distributed_center.h"
#include "finder_extension/platform/event_flags.h"
#include "finder_extension/platform/file_system.h"
#include "finder_extension/platform/finder_controller.h"
#include "finder_extension/platform/image.h"
#include "finder_extension/platform/localization.h"
#include "finder_extension/platform/logger.h"
#include "finder_extension/platform/main_queue.h"
#include "finder_extension/platform/menu.h"
#include "finder_extension/platform/pasteboard.h"
#include "finder_extension/platform/workspace.h"

namespace KorvaneFinderSync {

// Every platform service the extension reaches, handed to it once at construction.
struct Platform {
    // Shared pointers: a copy of this struct refers to the same services, and each service lives
    // until its last holder lets go. A default-built Platform holds null in every field.
    std::shared_ptr<MainQueue> mainQueue;
    std::shared_ptr<FinderController> finderController;
    std::shared_ptr<FileSystem> fileSystem;
    std::shared_ptr<Workspace> workspace;
    // The simulated center hands its callbacks to the queue it was built with, so they keep their
    // order with other jobs only if that is the queue above.
    std::shared_ptr<DistributedCenter> distributedCenter;
    std::shared_ptr<Pasteboard> pasteboard;
    std::shared_ptr<EventFlags> eventFlags;
    std::shared_ptr<Alerts> alerts;
    std::shared_ptr<Images> images;
    std::shared_ptr<Localization> localization;
    std::shared_ptr<Logger> logger;
    // Wall time can be set back, so a later reading may be the smaller one.
    std::shared_ptr<Clock> clock;
};

}  // namespace KorvaneFinderSync
