// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "menu_kit/text/canonical_text.h"

namespace FinderMenuKit {

// Closed sets that travel as text carry a raw value; each enum provides
// `std::string_view rawValue(E)` and an `allCases` array, and reads back through this.
template <class E, std::size_t N>
std::optional<E> caseWithRawValue(const std::array<E, N>& allCases, std::string_view text) {
    for (E value : allCases) {
        if (Text::canonicallyEqual(rawValue(value), text)) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace FinderMenuKit
