// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "menu_kit/config/finder_menu_config.h"
#include "menu_kit/planning/finder_menu_context.h"
#include "menu_kit/planning/finder_menu_item_spec.h"

namespace FinderMenuKit {

// The planned menu in five sections: flat items at the top, the open-with, new-file and
// directories submenus, and flat items at the bottom.
struct FinderMenuSpec {
    std::vector<FinderMenuItemSpec> items;
    std::vector<FinderMenuItemSpec> openWith;
    std::vector<FinderMenuItemSpec> newFile;
    std::vector<FinderMenuItemSpec> directories;
    std::vector<FinderMenuItemSpec> trailing;

    bool isEmpty() const;

    // Runs on every right-click: no I/O, and allocations only for the items it plans. Callers
    // that hold copies already should move them in.
    static FinderMenuSpec build(FinderMenuConfig config, FinderMenuContext context);

    // "隐藏「%@」" / "取消隐藏「%@」" with the file name for one path, otherwise
    // "隐藏%lld 个项目" / "取消隐藏%lld 个项目" with the number of paths.
    static FinderMenuItemSpec::Title hiddenTitle(const std::vector<std::string>& paths,
                                                 bool unhide);

    friend bool operator==(const FinderMenuSpec&, const FinderMenuSpec&) = default;
};

}  // namespace FinderMenuKit
