// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <utf8proc.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "menu_kit/text/canonical_text.h"

namespace FinderMenuKit::Text {
namespace {

// utf8proc's own NFD, the reference the decomposition must agree with on texts short enough for
// its quadratic ordering.
std::string referenceDecomposition(const std::string& text) {
    utf8proc_uint8_t* mapped = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                     static_cast<utf8proc_ssize_t>(text.size()), &mapped,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_DECOMPOSE));
    if (length < 0) {
        return text;
    }
    std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owner(mapped, &std::free);
    return std::string(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(length));
}

TEST(CanonicalDecomposition, AgreesWithUtf8procsNormalForm) {
    const std::string texts[] = {
        "plain ascii",
        "Jos\xC3\xA9",                        // é
        "\xE1\xB8\x89",                       // ḉ: two levels of decomposition
        "\xEA\xB0\x80\xED\x9E\xA3",           // Hangul syllables 가 and 힣
        "a\xCC\x81\xCC\xA3\xCC\x81\xCC\xA3",  // marks of two classes, interleaved
        "\xC3\xA1\xCC\xA3",                   // precomposed letter, then a lower-class mark
        "q\xCC\x87\xCC\xA3\xD6\xB0\xCC\x81x\xCC\xA3\xCC\x87",  // three classes, two runs
        "\xCD\x84",                  // combining Greek dialytika tonos: two marks
        "\xE2\x84\xAB\xE2\x84\xAA",  // Angstrom and Kelvin signs
        "\xEF\xAC\x81",              // ligature fi: a compatibility form, kept
        "\xFF\xFE not UTF-8",
        "\xED\xA0\x80",  // an encoded surrogate
    };
    for (const auto& text : texts) {
        EXPECT_EQ(canonicalDecomposition(text), referenceDecomposition(text)) << text;
    }
    // Runs long enough to be sorted by counting, with precomposed letters between them; acute and
    // grave share a class, so their order must be kept.
    std::string longRuns = "x";
    for (int i = 0; i < 40; ++i)
        longRuns += i % 7 == 3 ? "\xC3\xA1" : "\xCC\x81\xCC\xA3\xCC\x80\xD6\xB0\xCC\x9B\xCC\x80";
    EXPECT_EQ(canonicalDecomposition(longRuns), referenceDecomposition(longRuns));
}

// A path of 64 KB that is nearly all combining marks: the comparison must give the right answer
// (and, measured in bench/, in time that grows with the length, not its square).
TEST(CanonicalDecomposition, ALongRunOfMarksComparesByCanonicalOrder) {
    const std::string acute = "\xCC\x81";      // class 230
    const std::string dotBelow = "\xCC\xA3";   // class 220
    const std::string hornAbove = "\xCC\x9B";  // class 216
    std::string interleaved = "/a";
    std::string sorted = "/a";
    std::string marksOfDotBelow;
    std::string marksOfAcute;
    std::string marksOfHorn;
    constexpr int kTriples = 64 * 1024 / 6;
    for (int i = 0; i < kTriples; ++i) {
        interleaved += acute + dotBelow + hornAbove;
        marksOfHorn += hornAbove;
        marksOfDotBelow += dotBelow;
        marksOfAcute += acute;
    }
    sorted += marksOfHorn + marksOfDotBelow + marksOfAcute;
    ASSERT_GE(interleaved.size(), 64u * 1000u);

    EXPECT_TRUE(canonicallyEqual(interleaved, sorted));
    EXPECT_EQ(canonicalDecomposition(interleaved), sorted);

    // One mark of another class in place of one acute: no longer equivalent.
    std::string changed = interleaved;
    changed.replace(changed.size() - 6, 2, hornAbove);
    EXPECT_FALSE(canonicallyEqual(changed, sorted));
    // The same marks on a precomposed letter: á is a + acute.
    std::string precomposed = "/\xC3\xA1" + interleaved.substr(2);
    std::string decomposed = "/a" + marksOfHorn + marksOfDotBelow + acute + marksOfAcute;
    EXPECT_TRUE(canonicallyEqual(precomposed, decomposed));
}

}  // namespace
}  // namespace FinderMenuKit::Text
