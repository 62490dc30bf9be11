// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "finder_extension/platform/file_url.h"
#include "finder_extension/platform/workspace.h"

namespace KorvaneFinderSync {

// Turns the system's mount table into volume events. The table only says that it changed, so
// the roots it held last are kept here, and each new reading is told apart from them: a root
// that went is an unmount, a root that came a mount. A mount's root is its identity here, so
// there is no rename: a volume mounted elsewhere is one unmount and one mount.
//
// The table is not read when watching begins (a program that only asks for one menu would pay
// for a reading it never uses): the first change, with nothing to tell it from, is announced as
// a mount event without a volume, which has the listeners scan the volumes afresh.
class MountRootTracker {
  public:
    // The events that take the last roots to these: unmounts first, then mounts, each in path
    // order. A root listed twice counts once.
    std::vector<VolumeEvent> update(const std::vector<std::string>& mountRoots);

  private:
    std::optional<std::set<std::string>> roots_;
};

}  // namespace KorvaneFinderSync
