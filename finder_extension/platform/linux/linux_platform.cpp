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
#include "menu_kit/messaging/finder_menu_contract.h"

namespace KorvaneFinderSync {
namespace {

// A catalogue that does not read leaves the texts in English (or in their source language when
// the English one is the damaged one).
constexpr std::string_view kCatalogueSetAsideLog = "翻译目录无法使用：%{public}s";
constexpr std::string_view kCatalogueSetAsidePrefix = "翻译目录无法使用：";

}  // namespace

Platform makeLinuxPlatform(GDBusConnection* connection, GMainContext* mainContext,
                           std::shared_ptr<GettextLocalization> localization) {
    Platform platform;
    platform.mainQueue = std::make_shared<GLibMainQueue>(mainContext);
    platform.fileSystem = std::make_shared<LinuxFileSystem>();
    platform.workspace = std::make_shared<LinuxWorkspace>(connection, mainContext);
    platform.distributedCenter = std::make_shared<LinuxDistributedCenter>(connection, mainContext);
    if (!localization) {
        localization =
            std::make_shared<GettextLocalization>(GettextLocalization::defaultLocaleDirectory());
    }
    platform.logger = std::make_shared<LinuxLogger>();
    if (!localization->reading()) {
        // Through the logger, which writes off the file manager's main thread.
        platform.logger->log(
            LogRecord{std::string(FinderMenuKit::FinderMenuContract::extensionBundleID), "menu",
                      LogLevel::error, std::string(kCatalogueSetAsideLog),
                      std::string(kCatalogueSetAsidePrefix) + localization->reading().reason()});
    }
    platform.localization = std::move(localization);
    platform.clock = std::make_shared<SystemClock>();
    return platform;
}

}  // namespace KorvaneFinderSync
