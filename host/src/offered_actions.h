// SPDX-License-Identifier: MIT
#pragma once

#include "menu_kit/config/finder_menu_config.h"
#include "menu_kit/messaging/finder_click_payload.h"

namespace KorvaneHost {

// Whether a menu planned from `config` could have offered the click: the configuration is
// switched on, so is the click's action, and the record it names (when the configuration still
// holds it) is one the menu shows. The host carries out no other click, whoever signed it.
bool isOffered(const FinderMenuKit::FinderMenuConfig& config,
               const FinderMenuKit::FinderClickPayload& click);

}  // namespace KorvaneHost
