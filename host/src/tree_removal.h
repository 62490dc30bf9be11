// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "host/src/opened_item.h"

namespace KorvaneHost::TreeRemoval {

struct Failure {
    std::string path;
    std::string reason;
};

// Removes the opened item permanently, with everything inside it when it is a folder, through the
// handles it was opened with: the folder held is the one emptied, and nothing is looked up by its
// path again. Symbolic links are removed themselves and never followed, so nothing outside the
// tree is touched; nor is anything mounted at the item or inside it (a volume, a bind mount).
// Every item that cannot be removed is reported and the rest are still removed.
[[nodiscard]] std::vector<Failure> remove(OpenedItem& item);

// The same for the item at `path`, opened here.
[[nodiscard]] std::vector<Failure> remove(const std::string& path);

}  // namespace KorvaneHost::TreeRemoval
