// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace FinderMenuKit {

// The configurable menu actions. The raw value is the case name and is what a configuration
// stores in `disabledActions`.
enum class FinderActionID {
    copyPath,
    copyFileName,
    toggleHidden,
    openWith,
    newFile,
    commonDirectories,
    directDelete,
};

inline constexpr std::array<FinderActionID, 7> allActionIDs = {
    FinderActionID::copyPath,     FinderActionID::copyFileName, FinderActionID::toggleHidden,
    FinderActionID::openWith,     FinderActionID::newFile,      FinderActionID::commonDirectories,
    FinderActionID::directDelete,
};

std::string_view rawValue(FinderActionID id);

// Exactly one of the seven raw values, letter case included.
std::optional<FinderActionID> actionIDFromRawValue(std::string_view text);

// The localization key, which is the Chinese display text itself.
std::string_view titleKey(FinderActionID id);

// Name of a system symbol image, offered to the host application.
std::string_view symbol(FinderActionID id);

// The actions a fresh configuration has switched off, in order.
std::vector<FinderActionID> defaultDisabledActionIDs();

}  // namespace FinderMenuKit
