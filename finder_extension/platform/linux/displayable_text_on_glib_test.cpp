// SPDX-License-Identifier: MIT
// What the extension shows or sends must pass GLib's own UTF-8 check, or a label or a bus string
// refuses it with a critical.
#include <glib.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "finder_extension/src/displayable_text.h"

namespace KorvaneFinderSync {
namespace {

TEST(DisplayableTextOnGLibTest, AnyBytesComeOutAsGLibWouldMakeThemValid) {
    std::mt19937 random(20240101);
    // Bytes around the edges of UTF-8's sequences, so that cut, overlong and surrogate
    // sequences come up often; no NUL, which a C string cannot hold anyway.
    const std::string alphabet =
        "a/.\x7f\x80\xbf\xc0\xc1\xc2\xdf\xe0\xe6\xed\xa0\x9f\xef\xf0\xf4"
        "\xf5\xff\x8b\xb7";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 12);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int i = length(random); i > 0; --i)
            text.push_back(alphabet[pick(random)]);
        const std::string shown = displayableText(text);
        ASSERT_TRUE(g_utf8_validate(shown.data(), static_cast<gssize>(shown.size()), nullptr))
            << text;
        gchar* glibs = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
        ASSERT_EQ(shown, glibs) << text;
        g_free(glibs);
    }
}

}  // namespace
}  // namespace KorvaneFinderSync
