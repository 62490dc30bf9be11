// SPDX-License-Identifier: MIT
#include "menu_kit/config/finder_menu_config.h"

#include <algorithm>

#include "menu_kit/config/text_equality.h"
#include "menu_kit/text/canonical_text.h"

namespace FinderMenuKit {

// Builds the default menu configuration, switches single actions on and off, and compares
// configurations. State lives in a list of disabled raw values, so an action is on when no entry
// matches its text, and an empty list leaves all actions on. Both the query and the setter match
// by canonical equivalence, so they agree on which entries count.
std::vector<std::string> defaultDisabledActions() {
    std::vector<std::string> raw;
    for (FinderActionID id : defaultDisabledActionIDs()) {
        raw.emplace_back(rawValue(id));
    }
    return raw;
}

FinderMenuConfig FinderMenuConfig::defaultConfiguration() {
    FinderMenuConfig config;
    config.isEnabled = true;
    config.disabledActions = defaultDisabledActions();
    config.newFileTypes = NewFileType::defaults();
    return config;
}

bool isEnabled(const FinderMenuConfig& config, FinderActionID id) {
    const std::string_view raw = rawValue(id);
    return std::none_of(
        config.disabledActions.begin(), config.disabledActions.end(),
        [raw](const std::string& entry) { return Text::canonicallyEqual(entry, raw); });
}

void FinderMenuConfig::setEnabled(bool enabled, FinderActionID id) {
    const std::string_view raw = rawValue(id);
    auto matches = [raw](const std::string& entry) { return Text::canonicallyEqual(entry, raw); };
    if (enabled) {
        // remove_if shifts the kept entries forward in their old order and erase drops the tail:
        // {"openWith", "x", "openWith"} becomes {"x"}. Removing just the first match would leave
        // the action disabled.
        disabledActions.erase(
            std::remove_if(disabledActions.begin(), disabledActions.end(), matches),
            disabledActions.end());
    } else if (std::none_of(disabledActions.begin(), disabledActions.end(), matches)) {
        disabledActions.emplace_back(raw);
    }
}

void FinderMenuConfig::resetToDefaults(FileManagerService& fileManager) {
    // The directories are looked up first so that the configuration changes in one step.
    std::vector<CommonDirectory> standard = CommonDirectory::standardDirectories(fileManager);
    // Built apart from *this, so the old contents, apps included, stay untouched until the final
    // assignment.
    FinderMenuConfig fresh = defaultConfiguration();
    fresh.directories = std::move(standard);
    *this = std::move(fresh);
}

// List order matters, and the new-file types carry random ids, so two separately made defaults
// differ while a copy is equal.
bool operator==(const FinderMenuConfig& a, const FinderMenuConfig& b) {
    return a.isEnabled == b.isEnabled &&
           TextEquality::equal(a.disabledActions, b.disabledActions) && a.apps == b.apps &&
           a.newFileTypes == b.newFileTypes && a.directories == b.directories;
}

}  // namespace FinderMenuKit
