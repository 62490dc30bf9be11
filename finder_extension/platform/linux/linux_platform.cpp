// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/linux_platform.h"

#include <utility>

#include "finder_extension/platform/linux/gettext_localization.h"
#include "finder_extension/platform/linux/glib_main_queue.h"
#include "finder_extension/platform/linux/linux_distributed_center.h"
#include "finder_extension/platform/linux/linux_file_system.h"
#include "finder_extension/platform/linux/linux_logger.h"
#include "finder_extension/platform/linux/linux_workspace.h"
#include "finder_extension/platform/linux/system_clock.h"

namespace KorvaneFinderSync {

Platform makeLinuxPlatform(GDBusConnection* connection, GMainContext* mainContext,
                           std::shared_ptr<Localization> localization) {
    Platform platform;
    platform.mainQueue = std::make_shared<GLibMainQueue>(mainContext);
    platform.fileSystem = std::make_shared<LinuxFileSystem>();
    platform.workspace = std::make_shared<LinuxWorkspace>(connection, mainContext);
    platform.distributedCenter = std::make_shared<LinuxDistributedCenter>(connection, mainContext);
    platform.localization =
        localization
            ? std::move(localization)
            : std::make_shared<GettextLocalization>(GettextLocalization::defaultLocaleDirectory());
    platform.logger = std::make_shared<LinuxLogger>();
    platform.clock = std::make_shared<SystemClock>();
    return platform;
}

}  // namespace KorvaneFinderSync
