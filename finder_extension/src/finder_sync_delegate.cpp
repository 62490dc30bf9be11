// SPDX-License-Identifier: MIT
#include "finder_extension/src/finder_sync_delegate.h"

namespace KorvaneFinderSync {

using FinderMenuKit::FinderMenuConfig;

FinderSyncDelegate::FinderSyncDelegate(Platform platform)
    : platform_(std::move(platform)),
      l_{platform_.localization},
      log_(platform_.logger, "menu"),
      link_(std::make_shared<FinderHostLink>(platform_)),
      store_(FinderMenuConfig::defaultConfiguration()),
      volumes_(std::make_shared<VolumeRootWatcher>(platform_.workspace, platform_.fileSystem,
                                                   platform_.finderController,
                                                   platform_.mainQueue)) {
    // Published directly rather than through the watcher, which has not started yet.
    platform_.finderController->setDirectoryURLs({VolumeRootWatcher::rootDirectory()});
    log_.notice("访达扩展已启动");
    link_->reloadSharedFiles(store_);
    // The job holds what it starts, not the delegate, so it stays valid however the front keeps
    // the delegate.
    platform_.mainQueue->post([link = link_, store = store_, volumes = volumes_] {
        link->start(store);
        volumes->start();
    });
}

std::string FinderSyncDelegate::toolbarItemName() const {
    return l_("Korvane");
}

std::string FinderSyncDelegate::toolbarItemToolTip() const {
    return l_("Korvane的访达右键菜单");
}

ImageRef FinderSyncDelegate::toolbarItemImage() const {
    ImageRef image = platform_.images->systemSymbolImage("bolt.fill");
    if (!image)
        image = platform_.images->emptyImage();
    if (image)
        image->isTemplate = true;
    return image;
}

}  // namespace KorvaneFinderSync
