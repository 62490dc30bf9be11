// SPDX-License-Identifier: MIT
#include "fronts/common/exported_windows.h"

#include <gtest/gtest.h>

#include <string>

namespace KorvaneFinderSync {
namespace {

// Stand-ins for the toolkit's window objects: only their addresses matter.
int windowA;
int windowB;

TEST(ExportedWindowsTest, ExportsAWindowOnceAndNamesItOnlyOnceTheAnswerCame) {
    ExportedWindows windows;
    EXPECT_EQ(windows.parentWindow(&windowA), "");
    ASSERT_TRUE(windows.firstSight(&windowA));
    // Menus built while the export is under way neither export again nor name the window.
    EXPECT_FALSE(windows.firstSight(&windowA));
    EXPECT_EQ(windows.parentWindow(&windowA), "");

    windows.exported(&windowA, "b0c5a2e1-7f3d");
    EXPECT_EQ(windows.parentWindow(&windowA), "wayland:b0c5a2e1-7f3d");
    EXPECT_FALSE(windows.firstSight(&windowA));
    // A second answer changes nothing: the window keeps the handle it was exported under.
    windows.exported(&windowA, "other");
    EXPECT_EQ(windows.parentWindow(&windowA), "wayland:b0c5a2e1-7f3d");
}

TEST(ExportedWindowsTest, KeepsEachWindowsOwnHandle) {
    ExportedWindows windows;
    ASSERT_TRUE(windows.firstSight(&windowA));
    ASSERT_TRUE(windows.firstSight(&windowB));
    windows.exported(&windowB, "handle-b");
    EXPECT_EQ(windows.parentWindow(&windowA), "");
    EXPECT_EQ(windows.parentWindow(&windowB), "wayland:handle-b");
    windows.exported(&windowA, "handle-a");
    EXPECT_EQ(windows.parentWindow(&windowA), "wayland:handle-a");
    EXPECT_EQ(windows.parentWindow(&windowB), "wayland:handle-b");
}

TEST(ExportedWindowsTest, AWindowThatCouldNotBeExportedStaysUnnamedAndIsNotExportedAgain) {
    struct Case {
        const char* what;
        std::string handle;  // empty with `failed`: the export did not start
        bool failed;
    };
    const Case cases[] = {
        {"the export did not start", "", true},
        {"an empty handle", "", false},
        {"a handle with a space", "a b", false},
        {"a handle with a control character", "a\nb", false},
        {"a handle with a byte beyond ASCII", "a\xc3\xa9", false},
        {"a handle longer than any the host reads", std::string(256, 'h'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExportedWindows windows;
        ASSERT_TRUE(windows.firstSight(&windowA));
        if (c.failed)
            windows.failed(&windowA);
        else
            windows.exported(&windowA, c.handle);
        EXPECT_EQ(windows.parentWindow(&windowA), "");
        EXPECT_FALSE(windows.firstSight(&windowA));
        // Nor does an answer that comes after all name it.
        windows.exported(&windowA, "late");
        EXPECT_EQ(windows.parentWindow(&windowA), "");
    }
}

TEST(ExportedWindowsTest, AGoneWindowsHandleIsNotGivenToOneMadeAtItsAddress) {
    ExportedWindows windows;
    ASSERT_TRUE(windows.firstSight(&windowA));
    windows.exported(&windowA, "old");
    windows.forget(&windowA);
    EXPECT_EQ(windows.parentWindow(&windowA), "");
    // An answer for the gone window, coming late, is dropped.
    windows.exported(&windowA, "late");
    EXPECT_EQ(windows.parentWindow(&windowA), "");

    ASSERT_TRUE(windows.firstSight(&windowA));
    EXPECT_EQ(windows.parentWindow(&windowA), "");
    windows.exported(&windowA, "new");
    EXPECT_EQ(windows.parentWindow(&windowA), "wayland:new");
    // A window forgotten while its export was under way is exported again when seen again.
    windows.forget(&windowB);
    ASSERT_TRUE(windows.firstSight(&windowB));
    windows.forget(&windowB);
    EXPECT_TRUE(windows.firstSight(&windowB));
}

}  // namespace
}  // namespace KorvaneFinderSync
