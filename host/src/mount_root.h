#pragma once

#include <string>

namespace KorvaneHost {

// Whether the folder `name` inside the open folder `parentfd` is where a file system is mounted:
// a volume, a bind mount of a folder from elsewhere, or "/" itself. `name` is not followed when
// it is a link (a link is no mount root). Deleting such a folder would empty a whole volume, or
// another place entirely, so the host never deletes into one.
bool isMountRoot(int parentfd, const std::string& name);

// The same for an absolute path; the folders above the item may be links.
bool isMountRoot(const std::string& path);

}  // namespace KorvaneHost
