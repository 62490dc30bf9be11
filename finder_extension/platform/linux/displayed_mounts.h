// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace KorvaneFinderSync {

// The roots of the mounts the desktop shows, as the volume listing gives them: the mount table
// read directly, which asks no desktop service (the desktop's volume monitor would probe every
// remote monitor on the bus first).
std::vector<std::string> displayedMountRoots();

}  // namespace KorvaneFinderSync
