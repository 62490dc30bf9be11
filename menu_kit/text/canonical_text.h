// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// Texts that the system compares (raw values, record fields, home folder paths) are equal when
// they are canonically equivalent Unicode strings, so a name typed precomposed matches the same
// name stored decomposed. Every such comparison in the code base goes through these helpers.
namespace FinderMenuKit::Text {

bool isValidUTF8(std::string_view text);

// The canonical decomposition (NFD) of the text. Text that is not valid UTF-8 has no Unicode
// form and is returned unchanged, so it compares byte for byte.
std::string canonicalDecomposition(std::string_view text);

bool canonicallyEqual(std::string_view a, std::string_view b);

}  // namespace FinderMenuKit::Text
