// SPDX-License-Identifier: MIT
#include "host/src/offered_actions.h"

#include <algorithm>

namespace KorvaneHost {
namespace {

using FinderMenuKit::FinderActionID;
using Action = FinderMenuKit::FinderClickPayload::Action;

FinderActionID switchOf(Action action) {
    switch (action) {
        case Action::openWithApp:
            return FinderActionID::openWith;
        case Action::newFile:
            return FinderActionID::newFile;
        case Action::openDirectory:
            return FinderActionID::commonDirectories;
        case Action::setHidden:
        case Action::unhide:
        case Action::showHiddenItems:
            return FinderActionID::toggleHidden;
        case Action::del:
            return FinderActionID::directDelete;
    }
    return FinderActionID::directDelete;
}

// A record the configuration no longer holds is not refused here: the action says so itself.
template <class Record, class Shown>
bool recordIsShown(const std::vector<Record>& records, const std::optional<FinderMenuKit::UUID>& id,
                   Shown shown) {
    auto found = std::find_if(records.begin(), records.end(),
                              [&id](const Record& record) { return id && record.id == *id; });
    return found == records.end() || shown(*found);
}

}  // namespace

bool isOffered(const FinderMenuKit::FinderMenuConfig& config,
               const FinderMenuKit::FinderClickPayload& click) {
    if (!config.isEnabled || !FinderMenuKit::isEnabled(config, switchOf(click.action))) {
        return false;
    }
    switch (click.action) {
        case Action::openWithApp:
            // The click does not say on which surface it was made: either will do.
            return recordIsShown(config.apps, click.itemID, [](const auto& app) {
                return app.showsInMenu || app.showsOnToolbar;
            });
        case Action::newFile:
            return recordIsShown(config.newFileTypes, click.itemID,
                                 [](const auto& type) { return type.isEnabled; });
        default:
            return true;
    }
}

}  // namespace KorvaneHost
