// SPDX-License-Identifier: MIT
#include "host/src/checked_removal.h"

namespace KorvaneHost::CheckedRemoval {

// A refusal returns before the hook runs and carries no failures; otherwise the removal is given
// the item opened at the start, not the path.
Outcome remove(const std::string& path, const LinuxDeleteProtection::Landmarks& landmarks,
               const AfterCheck& afterCheck) {
    OpenedItem item = openItem(path);
    if (auto refusal = LinuxDeleteProtection::reason(item, landmarks)) {
        return {refusal, {}};
    }
    if (afterCheck) {
        afterCheck(path);
    }
    return {std::nullopt, TreeRemoval::remove(item)};
}

}  // namespace KorvaneHost::CheckedRemoval
