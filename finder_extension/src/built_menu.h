#pragma once

#include <cstdint>
#include <map>

#include "menu_kit/planning/finder_menu_item_spec.h"

namespace KorvaneFinderSync {

// The tag registry of the most recently rendered menu: what each clickable entry stands for.
struct BuiltMenu {
    std::map<std::int64_t, FinderMenuKit::FinderMenuItemSpec> items;
    bool isTruncated = false;
};

}  // namespace KorvaneFinderSync
