// SPDX-License-Identifier: MIT
#include "menu_kit/messaging/hex_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_kit/messaging/testing/hex.h"

namespace FinderMenuKit {
namespace {

TEST(HexBytes, WalksLeadingPairsOfDigits) {
    struct Case {
        std::string text;
        std::string bytesHex;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"00ff7F80", "00ff7f80"},
        {"ABcdEf", "abcdef"},
        {"abc", "ab"},   // a dangling digit is dropped
        {"abz9", "ab"},  // the walk stops at the first non-digit
        {"a z9", ""},    // also when it is the second of a pair
        {"zz00", ""},
        {"0g12", ""},
        {"12 34", "12"},
        {"-12", ""},
        {"0x12", ""},
        {"\uff10\uff11\uff21\uff46\uff41\uff19", "01afa9"},  // fullwidth forms
        {"1\uff12", "12"},                                   // mixed in one pair
        {"\uff47\uff10", ""},                                // fullwidth g is no digit
        {"\u0661\u0662", ""},                                // Arabic-Indic digits are not
        {"\U0001D7CE\U0001D7CF", ""},                        // nor mathematical digits
        {"\u00b2\u00b3", ""},                                // nor superscripts
        // A digit with a combining mark, a joiner or a variation selector is one character that
        // is no digit.
        {"a\u0301b", ""},
        {"12a\u0301bc", "12"},
        {"12a\u200dbc", "12"},
        {"121\ufe0f\u20e3", "12"},
        {"\uff11\u0308\uff12", ""},
        // A mark on the second digit of a pair, or on the digit after it, at the end of a run
        // of plain ASCII pairs.
        {"ab\u0301", ""},
        {"abcd\u0301", "ab"},
        {"abc\u0301d", "ab"},
        {"ab\uff11\uff12", "ab12"},
        // A combining mark standing first attaches to nothing and is no digit either.
        {"\u0301ab", ""},
        // Bytes that are not UTF-8 are characters that are no digit.
        {"ab\xff"
         "cd",
         "ab"},
        {"a\x80", ""},
        {std::string("ab\0cd", 5), "ab"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Testing::toHex(hexBytes(c.text)), c.bytesHex) << c.text;
    }
}

TEST(HexBytes, ALongCode) {
    std::string digits;
    std::string bytes;
    for (int i = 0; i < 4096; ++i) {
        digits += "0123456789abcdef"[i % 16];
        digits += "fedcba9876543210"[i % 16];
        bytes += static_cast<char>((i % 16) * 16 + (15 - i % 16));
    }
    EXPECT_EQ(hexBytes(digits), bytes);
}

}  // namespace
}  // namespace FinderMenuKit
