// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/src/linux_delete_protection.h"
#include "host/src/tree_removal.h"

namespace KorvaneHost::CheckedRemoval {

// Two ways to fail, which the caller tells apart: a refusal names the protection that kept the
// item whole, and a removal that went ahead reports every part of it that stayed.
struct [[nodiscard]] Outcome {
    std::optional<LinuxDeleteProtection::Reason> refusal;  // when the item was not touched
    std::vector<TreeRemoval::Failure> failures;
};

// Called between the check of an item and its removal, with the path as given. Tests swap the
// folders above the item here, as another user with write access to one of them could.
using AfterCheck = std::function<void(const std::string& path)>;

// Opens the item once, decides on what was opened whether it may be deleted, and removes it
// through the same handles when it may.
Outcome remove(const std::string& path, const LinuxDeleteProtection::Landmarks& landmarks,
               const AfterCheck& afterCheck = {});

}  // namespace KorvaneHost::CheckedRemoval
