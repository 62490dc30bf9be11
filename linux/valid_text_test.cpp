// SPDX-License-Identifier: MIT
#include "linux/valid_text.h"

#include <glib.h>
#include <gtest/gtest.h>

namespace KorvaneLinux {
namespace {

// Runs a table of texts through validUTF8(), compares each result with the expected bytes and
// checks that GLib accepts it.
TEST(ValidTextTest, ReplacesWhatIsNotUTF8AndKeepsTheRest) {
    struct Case {
        std::string text;
        std::string valid;
    };
    // EF BF BD is U+FFFD, one for each bad byte: the cut sequence E5 86 gives two. The explicit
    // length 10 keeps the NUL inside its string.
    const Case cases[] = {
        {"plain", "plain"},
        {"写作/草稿.md", "写作/草稿.md"},
        {"", ""},
        {"report-\xff\xfe.txt", "report-\xEF\xBF\xBD\xEF\xBF\xBD.txt"},
        {std::string("nul\0inside", 10), "nul\xEF\xBF\xBDinside"},
        {"cut short \xE5\x86", "cut short \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        const std::string valid = validUTF8(c.text);
        EXPECT_EQ(valid, c.valid) << c.text;
        EXPECT_TRUE(g_utf8_validate_len(valid.data(), valid.size(), nullptr)) << c.text;
    }
}

}  // namespace
}  // namespace KorvaneLinux
