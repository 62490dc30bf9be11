// SPDX-License-Identifier: MIT
#include "menu_kit/planning/finder_menu_context.h"

#include "menu_kit/text/raw_value.h"

namespace FinderMenuKit {

std::string_view rawValue(FinderMenuContext::Surface surface) {
    using Surface = FinderMenuContext::Surface;
    switch (surface) {
        case Surface::items:
            return "items";
        case Surface::container:
            return "container";
        case Surface::sidebar:
            return "sidebar";
        case Surface::toolbar:
            return "toolbar";
    }
    // Reached only by a value outside the four enumerators, which gets an empty view.
    return {};
}

std::optional<FinderMenuContext::Surface> surfaceFromRawValue(std::string_view text) {
    // The search runs over allSurfaces, so a new surface needs an entry there as well as a case in
    // rawValue.
    return caseWithRawValue(allSurfaces, text);
}

}  // namespace FinderMenuKit
