// SPDX-License-Identifier: MIT
// The code of a received message is read with hexBytes, so its text is anyone's. The bytes it
// gives are spelt back by their own digits in either case, no character beyond the digits read
// counts, and on ASCII text it agrees with a plain pairwise reading.
#include <string>

#include "fuzz/fuzz_support.h"
#include "menu_kit/messaging/hex_bytes.h"

using FinderMenuKit::hexBytes;

namespace {

std::string digitsOf(const std::string& bytes, const char* alphabet) {
    std::string digits;
    for (unsigned char byte : bytes) {
        digits += alphabet[byte >> 4];
        digits += alphabet[byte & 0x0F];
    }
    return digits;
}

int asciiDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string pairwise(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = asciiDigit(text[i]);
        const int low = asciiDigit(text[i + 1]);
        if (high < 0 || low < 0)
            break;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

// Each ASCII digit as its fullwidth form (U+FF10..U+FF19, U+FF21..U+FF26, U+FF41..U+FF46).
std::string fullwidth(std::string_view ascii) {
    std::string text;
    for (char c : ascii) {
        if (asciiDigit(c) < 0) {
            text += c;
            continue;
        }
        const char32_t wide = c + 0xFEE0;
        text += static_cast<char>(0xE0 | (wide >> 12));
        text += static_cast<char>(0x80 | ((wide >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (wide & 0x3F));
    }
    return text;
}

bool isASCII(std::string_view text) {
    for (unsigned char c : text) {
        if (c >= 0x80)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = KorvaneFuzz::text(data, size);
    const std::string bytes = hexBytes(text);
    KV_FUZZ_CHECK(bytes.size() <= text.size() / 2);

    const std::string lower = digitsOf(bytes, "0123456789abcdef");
    KV_FUZZ_CHECK(hexBytes(lower) == bytes);
    KV_FUZZ_CHECK(hexBytes(digitsOf(bytes, "0123456789ABCDEF")) == bytes);
    // "g" is no digit and starts a character of its own, whatever the text after it holds.
    KV_FUZZ_CHECK(hexBytes(lower + "g" + std::string(text)) == bytes);

    if (isASCII(text)) {
        KV_FUZZ_CHECK(bytes == pairwise(text));
        KV_FUZZ_CHECK(hexBytes(fullwidth(text)) == bytes);
    }
    return 0;
}
