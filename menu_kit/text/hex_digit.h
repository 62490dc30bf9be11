// SPDX-License-Identifier: MIT
#pragma once

namespace FinderMenuKit::Text {

// The value of an ASCII hexadecimal digit in either letter case, or -1.
constexpr int asciiHexDigitValue(char32_t c) {
    if (c >= U'0' && c <= U'9')
        return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f')
        return static_cast<int>(c - U'a') + 10;
    if (c >= U'A' && c <= U'F')
        return static_cast<int>(c - U'A') + 10;
    return -1;
}

}  // namespace FinderMenuKit::Text
