#include "finder_extension/platform/linux/mount_root_tracker.h"

#include <string>

namespace KorvaneFinderSync {
namespace {

VolumeEvent eventWith(VolumeEventName name, const std::optional<FileURL>& volume,
                      const std::optional<FileURL>& oldVolume) {
    VolumeEvent event;
    event.name = name;
    std::map<std::string, UserInfoValue> userInfo;
    if (volume)
        userInfo.emplace(std::string(volumeURLKey), *volume);
    if (oldVolume)
        userInfo.emplace(std::string(volumeOldURLKey), *oldVolume);
    if (!userInfo.empty())
        event.userInfo = std::move(userInfo);
    return event;
}

}  // namespace

VolumeEvent MountRootTracker::added(MountKey mount, const std::optional<FileURL>& root) {
    if (root)
        roots_.insert_or_assign(mount, *root);
    else
        roots_.erase(mount);
    return eventWith(VolumeEventName::didMount, root, std::nullopt);
}

VolumeEvent MountRootTracker::removed(MountKey mount, const std::optional<FileURL>& root) {
    std::optional<FileURL> known = root;
    if (const auto found = roots_.find(mount); found != roots_.end()) {
        // The root as it was announced, which is the one the listeners hold.
        known = found->second;
        roots_.erase(found);
    }
    return eventWith(VolumeEventName::didUnmount, known, std::nullopt);
}

VolumeEvent MountRootTracker::changed(MountKey mount, const std::optional<FileURL>& root) {
    std::optional<FileURL> previous;
    if (const auto found = roots_.find(mount); found != roots_.end()) {
        if (!root || found->second != *root)
            previous = found->second;
    }
    if (root)
        roots_.insert_or_assign(mount, *root);
    else
        roots_.erase(mount);
    return eventWith(VolumeEventName::didRenameVolume, root, previous);
}

}  // namespace KorvaneFinderSync
