// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "menu_kit/config/common_directory.h"
#include "menu_kit/config/external_app.h"
#include "menu_kit/config/file_manager_service.h"
#include "menu_kit/config/finder_action_id.h"
#include "menu_kit/config/new_file_type.h"

namespace FinderMenuKit {

// The raw values of `defaultDisabledActionIDs()`.
std::vector<std::string> defaultDisabledActions();

// The whole menu configuration.
struct FinderMenuConfig {
    bool isEnabled = true;
    // Raw values of the switched-off actions, in the order they were switched off. Texts that
    // are no raw value may stand here; they disable nothing and are kept. A record made without
    // them has the default three off, as the default configuration has.
    std::vector<std::string> disabledActions = defaultDisabledActions();
    std::vector<ExternalApp> apps;
    std::vector<NewFileType> newFileTypes;
    std::vector<CommonDirectory> directories;

    // Enabled, three actions off, the five built-in new-file types (new ids), nothing else.
    static FinderMenuConfig defaultConfiguration();

    // Enabling removes every entry equal to the action's raw value; disabling appends it once.
    void setEnabled(bool enabled, FinderActionID id);

    // The default configuration with the standard directories filled in.
    void resetToDefaults(FileManagerService& fileManager);

    friend bool operator==(const FinderMenuConfig& a, const FinderMenuConfig& b);
};

// Whether the action is switched on, from `disabledActions` alone (the master switch is not
// consulted). A member cannot carry this name next to the field of the same name.
bool isEnabled(const FinderMenuConfig& config, FinderActionID id);

}  // namespace FinderMenuKit
