// SPDX-License-Identifier: MIT
#include "menu_kit/messaging/finder_click_payload.h"

#include "menu_kit/text/raw_value.h"

namespace FinderMenuKit {

// Turns actions into their wire words and back; the reverse look-up is handed allActions, so a new
// action needs an entry there as well as a case in this switch.
std::string_view rawValue(FinderClickPayload::Action action) {
    using Action = FinderClickPayload::Action;
    switch (action) {
        case Action::openWithApp:
            return "openWithApp";
        case Action::newFile:
            return "newFile";
        case Action::openDirectory:
            return "openDirectory";
        case Action::setHidden:
            return "setHidden";
        case Action::unhide:
            return "unhide";
        case Action::showHiddenItems:
            return "showHiddenItems";
        case Action::del:
            return "delete";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return {};
}

std::optional<FinderClickPayload::Action> actionFromRawValue(std::string_view text) {
    return caseWithRawValue(FinderClickPayload::allActions, text);
}

}  // namespace FinderMenuKit
