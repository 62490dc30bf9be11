// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "menu_kit/text/uuid.h"

namespace FinderMenuKit {

// What a clicked menu item asks the host application to do.
struct FinderClickPayload {
    enum class Action {
        openWithApp,
        newFile,
        openDirectory,
        setHidden,
        unhide,
        showHiddenItems,
        del,  // raw value "delete"
    };
    static constexpr std::array<Action, 7> allActions = {
        Action::openWithApp, Action::newFile,         Action::openDirectory, Action::setHidden,
        Action::unhide,      Action::showHiddenItems, Action::del,
    };

    Action action = Action::openWithApp;
    std::optional<UUID> itemID;
    std::vector<std::string> selectedPaths;
    std::optional<std::string> targetPath;
    bool skipConfirmation = false;
    bool isTruncated = false;

    friend bool operator==(const FinderClickPayload&, const FinderClickPayload&) = default;
};

std::string_view rawValue(FinderClickPayload::Action action);

// Exactly one of the seven raw values, letter case included.
std::optional<FinderClickPayload::Action> actionFromRawValue(std::string_view text);

}  // namespace FinderMenuKit
