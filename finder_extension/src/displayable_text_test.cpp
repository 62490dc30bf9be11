// SPDX-License-Identifier: MIT
#include "finder_extension/src/displayable_text.h"

#include <gtest/gtest.h>

namespace KorvaneFinderSync {
namespace {

TEST(DisplayableTextTest, EachByteThatBeginsNoValidSequenceBecomesAReplacementCharacter) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"", ""},
        {"plain.txt", "plain.txt"},
        {"拷贝「a」", "拷贝「a」"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"caf\xe9", "caf\uFFFD"},
        {"\xe6\x8b", "\uFFFD\uFFFD"},                // a sequence cut short
        {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},      // an encoded surrogate
        {"\xc0\xaf", "\uFFFD\uFFFD"},                // an overlong "/"
        {"\xff\xe6\x8b\xb7", "\uFFFD\xe6\x8b\xb7"},  // bad, then good
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayableText(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace KorvaneFinderSync
