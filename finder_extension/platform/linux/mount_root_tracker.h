#pragma once

#include <map>
#include <optional>

#include "finder_extension/platform/file_url.h"
#include "finder_extension/platform/workspace.h"

namespace KorvaneFinderSync {

// Turns the desktop's mount signals into volume events. A mount's root rarely changes when it is
// renamed on Linux, but when it does the event must name the root it replaced; the desktop only
// reports the mount object, so the last root of every mount is remembered here.
class MountRootTracker {
  public:
    using MountKey = const void*;

    // A mount whose root is no local folder has no URL; its events carry no volume URL.
    VolumeEvent added(MountKey mount, const std::optional<FileURL>& root);
    VolumeEvent removed(MountKey mount, const std::optional<FileURL>& root);
    VolumeEvent changed(MountKey mount, const std::optional<FileURL>& root);

  private:
    std::map<MountKey, FileURL> roots_;
};

}  // namespace KorvaneFinderSync
