#pragma once

#include <string>
#include <vector>

namespace KorvaneHost::TreeRemoval {

struct Failure {
    std::string path;
    std::string reason;
};

// Removes the item at `path` permanently, with everything inside it when it is a folder.
// Symbolic links are removed themselves and never followed, so nothing outside the tree is
// touched; nor is anything mounted at the item or inside it (a volume, a bind mount). Every item
// that cannot be removed is reported and the rest are still removed.
std::vector<Failure> remove(const std::string& path);

}  // namespace KorvaneHost::TreeRemoval
