// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace KorvaneHost {

// Whether the folder `name` inside the open folder `parentfd` is where a file system is mounted:
// a volume, a bind mount of a folder from elsewhere, or "/" itself. `name` is not followed when
// it is a link (a link is no mount root). Deleting such a folder would empty a whole volume, or
// another place entirely, so the host never deletes into one.
bool isMountRoot(int parentfd, const std::string& name);

// The same for a folder already open as `folderfd`, whose folder above is open as `parentfd`.
bool isMountRootFolder(int folderfd, int parentfd);

}  // namespace KorvaneHost
