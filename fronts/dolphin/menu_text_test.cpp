// SPDX-License-Identifier: MIT
#include "fronts/dolphin/menu_text.h"

#include <gtest/gtest.h>
#include <QKeySequence>

#include <string>

namespace KorvaneFinderSync {
namespace {

struct Case {
    std::string title;
    std::string text;
};

// Qt takes the letter after a lone `&` as the accelerator and shows `&&` as one `&`.
TEST(DolphinMenuText, EveryAmpersandOfATitleShowsAsItself) {
    const Case cases[] = {
        {"Hide “noti_z.md”", "Hide “noti_z.md”"},
        {"Hide “R&D.md”", "Hide “R&&D.md”"},
        {"„Tom && Jerry.txt“ ausblenden", "„Tom &&&& Jerry.txt“ ausblenden"},
        {"&", "&&"},
        {"&notes&", "&&notes&&"},
        {"a&&&b", "a&&&&&&b"},
        {"", ""},
    };
    for (const auto& [title, text] : cases) {
        const QString made = menuText(title);
        EXPECT_EQ(made.toStdString(), text) << title;
        // Nothing of the title becomes an accelerator.
        EXPECT_TRUE(QKeySequence::mnemonic(made).isEmpty()) << title;
    }
}

}  // namespace
}  // namespace KorvaneFinderSync
