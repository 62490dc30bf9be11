// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace FinderMenuKit {

// The bytes that the text's leading pairs of hexadecimal digits spell; never fails. Characters
// are user-perceived characters, so a digit carrying a combining mark is no digit. Digits are
// 0-9, a-f, A-F and their fullwidth forms. The walk stops at the first pair that is not two
// digits; a dangling digit is dropped.
std::string hexBytes(std::string_view text);

}  // namespace FinderMenuKit
