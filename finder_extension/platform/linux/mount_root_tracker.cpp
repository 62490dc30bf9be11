// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/mount_root_tracker.h"

#include <algorithm>
#include <iterator>

namespace KorvaneFinderSync {
namespace {

// Compares the mount roots of two readings as sorted sets and turns the differences into events,
// each carrying its root as a folder URL under volumeURLKey. The set one call leaves behind is
// what the next compares with, so readings must be passed in the order they were taken.
VolumeEvent eventWith(VolumeEventName name, const std::string& root) {
    VolumeEvent event;
    event.name = name;
    event.userInfo = std::map<std::string, UserInfoValue>{
        {std::string(volumeURLKey), FileURL::fromPath(root, true)}};
    return event;
}

}  // namespace

std::vector<VolumeEvent> MountRootTracker::update(const std::vector<std::string>& mountRoots) {
    std::set<std::string> now(mountRoots.begin(), mountRoots.end());
    if (!roots_) {
        // An empty table counts as a reading too: the next call compares with the empty set.
        roots_ = std::move(now);
        VolumeEvent rescan;
        rescan.name = VolumeEventName::didMount;
        return {rescan};
    }
    std::vector<std::string> gone;
    std::vector<std::string> came;
    // With "/" and "/home" held and "/" and "/data" read, gone is "/home" and came is "/data".
    std::set_difference(roots_->begin(), roots_->end(), now.begin(), now.end(),
                        std::back_inserter(gone));
    std::set_difference(now.begin(), now.end(), roots_->begin(), roots_->end(),
                        std::back_inserter(came));
    std::vector<VolumeEvent> events;
    events.reserve(gone.size() + came.size());
    for (const auto& root : gone)
        events.push_back(eventWith(VolumeEventName::didUnmount, root));
    for (const auto& root : came)
        events.push_back(eventWith(VolumeEventName::didMount, root));
    roots_ = std::move(now);
    return events;
}

}  // namespace KorvaneFinderSync
