// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "menu_kit/planning/finder_menu_item_spec.h"

namespace KorvaneFinderSync {

// Formats a translated menu title printf-style: %@ takes a string argument, %lld an integer,
// %1$@ and %2$lld name their argument by position (a translation may reorder them), %% is a
// percent sign. A translation comes from outside the program, so a specifier that has no
// argument of its kind stays in the title as written and nothing past the arguments is read.
// Specifiers without a position take the arguments in order.
std::string formatTitle(
    std::string_view format,
    const std::vector<FinderMenuKit::FinderMenuItemSpec::FormatArgument>& arguments);

}  // namespace KorvaneFinderSync
