// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace FinderMenuKit::Testing {

std::string toHex(std::string_view bytes);

// Pairs of hexadecimal digits of either case; throws on anything else.
std::string fromHex(std::string_view digits);

}  // namespace FinderMenuKit::Testing
