// SPDX-License-Identifier: MIT
#include "menu_kit/text/canonical_text.h"

#include <gtest/gtest.h>

#include "menu_kit/text/uuid.h"

namespace FinderMenuKit::Text {
namespace {

struct EqualityCase {
    std::string a;
    std::string b;
    bool equal;
};

TEST(CanonicalText, ComparesByCanonicalEquivalence) {
    const EqualityCase cases[] = {
        {"copyPath", "copyPath", true},
        {"copyPath", "copypath", false},
        {"/home/Jos\xC3\xA9", "/home/Jose\xCC\x81", true},  // é precomposed vs e + U+0301
        {"\xE2\x84\xAB", "\xC3\x85", true},                 // Angstrom sign vs Å
        {"a\xCC\x81\xCC\xA3", "a\xCC\xA3\xCC\x81", true},   // combining marks reordered
        {"\xC3\xA9", "e", false},
        {"\xE2\x84\xAA", "K", true},  // Kelvin sign: non-ASCII, decomposes to ASCII
        {"x;", "x\xCD\xBE", true},    // Greek question mark
        {"K", "\xE2\x84\xAA\xCC\x81", false},
        {"", "", true},
        {"\xFF\xFE", "\xFF\xFE", true},  // invalid UTF-8: bytes
        {"\xFF", "\xFE", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(canonicallyEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    }
}

// A configuration can hold any text where a raw value is expected; comparing a long run of
// combining marks with a raw value must not stall the menu that consults it (how long it takes
// is measured in bench/canonical_text_bench.cpp).
TEST(CanonicalText, ARawValueAgainstALongRunOfCombiningMarksIsSettledAtOnce) {
    std::string marks = "a";
    for (int i = 0; i < 20000; ++i)
        marks += "\xCC\x81\xCC\xA3";
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(canonicallyEqual("openWith", marks));
        EXPECT_FALSE(canonicallyEqual(marks, "{file}"));
    }
}

TEST(CanonicalText, RecognisesValidUTF8) {
    EXPECT_TRUE(isValidUTF8("plain"));
    EXPECT_TRUE(isValidUTF8("\xE6\x8B\xB7\xE8\xB4\x9D"));
    EXPECT_FALSE(isValidUTF8("\xC3"));
    EXPECT_FALSE(isValidUTF8("\xED\xA0\x80"));  // encoded surrogate
    EXPECT_FALSE(isValidUTF8("\xC0\xAF"));      // overlong "/"
}

TEST(UUIDText, ParsesEitherCaseAndWritesUpperCase) {
    const auto lower = UUID::parse("0f8e2d3c-4b5a-4697-8877-665544332211");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->uuidString(), "0F8E2D3C-4B5A-4697-8877-665544332211");
    EXPECT_EQ(UUID::parse("0F8E2D3C-4B5A-4697-8877-665544332211"), lower);
    for (const char* bad :
         {"", "0f8e2d3c4b5a46978877665544332211", "0f8e2d3c-4b5a-4697-8877-66554433221",
          "0f8e2d3c-4b5a-4697-8877-6655443322111", "0f8e2d3c-4b5a-4697-8877_665544332211",
          "0f8e2d3c-4b5a-4697-8877-66554433221g", "{f8e2d3c-4b5a-4697-8877-66554433221}"}) {
        EXPECT_FALSE(UUID::parse(bad)) << bad;
    }
}

TEST(UUIDText, RandomIdsAreVersion4AndDistinct) {
    const UUID a = UUID::random();
    const UUID b = UUID::random();
    EXPECT_NE(a, b);
    EXPECT_EQ(a.bytes[6] >> 4, 4);
    EXPECT_EQ(a.bytes[8] & 0xC0, 0x80);
    EXPECT_EQ(UUID::parse(a.uuidString()), a);
}

}  // namespace
}  // namespace FinderMenuKit::Text
