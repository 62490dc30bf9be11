// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <map>

#include "menu_kit/planning/finder_menu_item_spec.h"

namespace KorvaneFinderSync {

// The tag registry of a rendered menu: what each clickable entry stands for, and whether the
// selection it was built for was cut. The delegate keeps the one of the latest menu.
struct BuiltMenu {
    std::map<std::int64_t, FinderMenuKit::FinderMenuItemSpec> items;
    bool isTruncated = false;
};

}  // namespace KorvaneFinderSync
