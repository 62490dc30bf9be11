// SPDX-License-Identifier: MIT
#include "finder_extension/src/volume_root_watcher.h"

#include <array>
#include <string_view>

namespace KorvaneFinderSync {
namespace {

// Turns mount, unmount and rename events into updates of the monitored directory set. handle
// copies the URLs out of an event and posts a job; apply then edits a copy of the current set, or
// rescans when the event names no volume; publish passes the result on only if it differs. Both
// the observers and the posted jobs hold weak pointers, so neither keeps the watcher alive.
std::optional<FileURL> urlValue(const VolumeEvent& event, std::string_view key) {
    if (!event.userInfo)
        return std::nullopt;
    const auto found = event.userInfo->find(std::string(key));
    if (found == event.userInfo->end())
        return std::nullopt;
    if (const auto* url = std::get_if<FileURL>(&found->second))
        return *url;
    return std::nullopt;
}

}  // namespace

VolumeRootWatcher::VolumeRootWatcher(std::shared_ptr<Workspace> workspace,
                                     std::shared_ptr<FileSystem> fileSystem,
                                     std::shared_ptr<FinderController> finderController,
                                     std::shared_ptr<MainQueue> mainQueue)
    : workspace_(std::move(workspace)),
      fileSystem_(std::move(fileSystem)),
      finderController_(std::move(finderController)),
      mainQueue_(std::move(mainQueue)),
      roots_{rootDirectory()} {}

FileURL VolumeRootWatcher::rootDirectory() {
    return FileURL::fromPath("/", true);
}

// The watcher must already be owned by a shared_ptr; otherwise weak_from_this() gives an empty
// pointer and events are ignored.
void VolumeRootWatcher::start() {
    constexpr std::array kEvents = {VolumeEventName::didMount, VolumeEventName::didUnmount,
                                    VolumeEventName::didRenameVolume};
    for (const auto name : kEvents) {
        std::weak_ptr<VolumeRootWatcher> weakSelf = weak_from_this();
        observers_.push_back(
            workspace_->observeVolumeEvents(name, [weakSelf](const VolumeEvent& event) {
                if (auto self = weakSelf.lock())
                    self->handle(event);
            }));
    }
    // Scanning after registering means that a volume mounted in between still brings an event.
    publish(fullScan());
}

// The handler only reads the event; the change itself is a job of its own on the main queue,
// which is dropped if the watcher has gone by then.
void VolumeRootWatcher::handle(const VolumeEvent& event) {
    const bool isUnmount = event.name == VolumeEventName::didUnmount;
    auto volume = urlValue(event, volumeURLKey);
    auto oldVolume = urlValue(event, volumeOldURLKey);
    std::weak_ptr<VolumeRootWatcher> weakSelf = weak_from_this();
    mainQueue_->post(
        [weakSelf, isUnmount, volume = std::move(volume), oldVolume = std::move(oldVolume)] {
            if (auto self = weakSelf.lock())
                self->apply(isUnmount, volume, oldVolume);
        });
}

void VolumeRootWatcher::apply(bool isUnmount, const std::optional<FileURL>& volume,
                              const std::optional<FileURL>& oldVolume) {
    // Without a URL there is no telling which entry changed, so the whole set is read again.
    if (!volume) {
        publish(fullScan());
        return;
    }
    auto candidate = roots_;
    if (isUnmount) {
        // Erasing an absent volume or inserting a known one changes nothing, and publish then
        // stays silent.
        candidate.erase(*volume);
    } else {
        // A rename carries both URLs: the old entry goes and the new one comes in a single update.
        if (oldVolume)
            candidate.erase(*oldVolume);
        candidate.insert(*volume);
    }
    publish(std::move(candidate));
}

void VolumeRootWatcher::publish(std::set<FileURL> candidate) {
    if (candidate == roots_)
        return;
    roots_ = std::move(candidate);
    finderController_->setDirectoryURLs(roots_);
}

// A failed listing keeps what is published rather than dropping every volume.
std::set<FileURL> VolumeRootWatcher::fullScan() const {
    // The root goes in first, so it is present even if the volume listing leaves it out.
    std::set<FileURL> candidate{rootDirectory()};
    if (auto volumes = fileSystem_->mountedVolumeURLs()) {
        candidate.insert(volumes->begin(), volumes->end());
    } else {
        candidate.insert(roots_.begin(), roots_.end());
    }
    return candidate;
}

}  // namespace KorvaneFinderSync
