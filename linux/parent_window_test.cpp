// SPDX-License-Identifier: MIT
#include "linux/parent_window.h"

#include <gtest/gtest.h>

namespace KorvaneLinux {
namespace {

using System = ParentWindow::System;

// Runs one table of texts through parse(), the first five accepted and the others refused. Whole
// optionals are compared, so a refusal is simply an expected nullopt.
TEST(ParentWindowTest, ReadsOnlyTheTwoFormsExactly) {
    struct Case {
        // A std::string with a length of its own lets a case hold a NUL byte: "x11:1a" with a NUL
        // after it is seven bytes, and the last one must be refused.
        std::string text;
        std::optional<ParentWindow> window;
    };
    // Exactly maxWaylandHandle characters, the longest handle accepted; a case below adds one more
    // "h" to pass the bound.
    const std::string longest(ParentWindow::maxWaylandHandle, 'h');
    const Case cases[] = {
        {"x11:3a00007", ParentWindow{System::x11, 0x3a00007, {}}},
        {"x11:1FFFFFFF", ParentWindow{System::x11, 0x1fffffff, {}}},
        {"x11:00000001", ParentWindow{System::x11, 1, {}}},
        {"wayland:b0c5a2e1-7f3d-4c1e-9a7b-2d6e8f0a1c3b",
         ParentWindow{System::wayland, 0, "b0c5a2e1-7f3d-4c1e-9a7b-2d6e8f0a1c3b"}},
        {"wayland:" + longest, ParentWindow{System::wayland, 0, longest}},
        // An id no X11 window has, or one written in any other way.
        {"x11:0", std::nullopt},
        {"x11:20000000", std::nullopt},
        {"x11:ffffffff", std::nullopt},
        {"x11:000000001", std::nullopt},
        {"x11:", std::nullopt},
        {"x11:0x3a00007", std::nullopt},
        {"x11:-1", std::nullopt},
        {"x11:+1a", std::nullopt},
        {"x11: 1a", std::nullopt},
        {"x11:1a ", std::nullopt},
        {"x11:1g", std::nullopt},
        {std::string("x11:1a\0", 7), std::nullopt},
        {"X11:1a", std::nullopt},
        {"x11:1a;rm -rf ~", std::nullopt},
        // A handle is one printable token of bounded length.
        {"wayland:", std::nullopt},
        {"wayland:" + longest + "h", std::nullopt},
        {"wayland:two words", std::nullopt},
        {"wayland:tab\there", std::nullopt},
        {"wayland:line\n", std::nullopt},
        {"wayland:\x7f", std::nullopt},
        {"wayland:caf\xc3\xa9", std::nullopt},
        {std::string("wayland:a\0b", 11), std::nullopt},
        {"", std::nullopt},
        {"1a", std::nullopt},
        {"windows:1a", std::nullopt},
        {"/home/user", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParentWindow::parse(c.text), c.window) << c.text;
        if (c.window) {
            // The windows are compared and not the texts, since the spelling may change on the
            // way: "x11:00000001" is written back as "x11:1".
            EXPECT_EQ(ParentWindow::parse(c.window->text()), c.window) << c.text;
        }
    }
}

TEST(ParentWindowTest, NamesAnX11WindowOnlyByAnIDItCanHave) {
    // ASSERT ends the test on failure, because the next line dereferences the optional.
    ASSERT_TRUE(ParentWindow::x11(0x3a00007));
    EXPECT_EQ(ParentWindow::x11(0x3a00007)->text(), "x11:3a00007");
    EXPECT_FALSE(ParentWindow::x11(0));
    // One past maxX11ID, the smallest id refused for its size.
    EXPECT_FALSE(ParentWindow::x11(0x20000000));
}

}  // namespace
}  // namespace KorvaneLinux
