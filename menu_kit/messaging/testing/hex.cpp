// SPDX-License-Identifier: MIT
#include "menu_kit/messaging/testing/hex.h"

#include <stdexcept>

#include "menu_kit/text/hex_digit.h"

namespace FinderMenuKit::Testing {
namespace {

// A negative value from the lookup marks a character that is no digit and becomes the exception
// fromHex lets through.
int digit(char c) {
    if (const int value = Text::asciiHexDigitValue(static_cast<unsigned char>(c)); value >= 0)
        return value;
    throw std::invalid_argument("not a hexadecimal digit");
}

}  // namespace

std::string toHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char b : bytes) {
        // An unsigned b keeps the shift within 0 to 15; 0xAB gives "a", then "b".
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

std::string fromHex(std::string_view digits) {
    // An even length keeps digits[i + 1] in range in the loop below.
    if (digits.size() % 2 != 0)
        throw std::invalid_argument("odd number of hexadecimal digits");
    std::string bytes;
    // "fF" gives 15 * 16 + 15 = 255, one byte.
    for (std::size_t i = 0; i < digits.size(); i += 2)
        bytes += static_cast<char>(digit(digits[i]) * 16 + digit(digits[i + 1]));
    return bytes;
}

}  // namespace FinderMenuKit::Testing
