// SPDX-License-Identifier: MIT
#include "menu_kit/messaging/finder_menu_contract.h"

#include <gtest/gtest.h>

namespace FinderMenuKit {
namespace {

namespace Contract = FinderMenuContract;

// Both sides spell these independently; one changed byte and they stop hearing each other.
TEST(FinderMenuContract, ValuesBothSidesAgreeOn) {
    EXPECT_EQ(Contract::hostBundleID, "com.velbrook.korvane");
    EXPECT_EQ(Contract::extensionBundleID, "com.velbrook.korvane.finder-sync");
    EXPECT_EQ(Contract::quietLaunchEnvironment, "KV_FINDER_LAUNCH");
    EXPECT_EQ(Contract::sharedDirectoryPath, "Library/Application Support/Korvane");
    EXPECT_EQ(Contract::containerDataPath,
              "Library/Containers/com.velbrook.korvane.finder-sync/Data");
    EXPECT_EQ(Contract::configFileName, "finder-menu.json");
    EXPECT_EQ(Contract::keyFileName, "finder-menu.key");
    EXPECT_EQ(Contract::requestNotificationName, "com.velbrook.korvane.findermenu.request");
    EXPECT_EQ(Contract::eventNotificationName, "com.velbrook.korvane.findermenu.event");
    // Both operands are signed, so the plain literal compares without a sign mismatch.
    EXPECT_EQ(Contract::maxSelectedPaths, 1000);
}

TEST(FinderMenuContract, SharedDirectoriesArePathJoinsEndingInASeparator) {
    struct Case {
        const char* home;
        const char* extension;
    };
    // The first two homes differ by a trailing slash and must give the same path; "/" must not
    // produce a double slash, and a space stays unescaped. A home added here must not be empty,
    // because the loop reads its last character.
    const Case cases[] = {
        {"/Users/ada", "/Users/ada/Library/Application Support/Korvane/"},
        {"/Users/ada/", "/Users/ada/Library/Application Support/Korvane/"},
        {"/", "/Library/Application Support/Korvane/"},
        {"/home/a b", "/home/a b/Library/Application Support/Korvane/"},
    };
    for (const Case& c : cases) {
        // Names the home in a failure message, since the cases share the same assertions.
        SCOPED_TRACE(c.home);
        EXPECT_EQ(Contract::extensionSharedDirectory(c.home), c.extension);
        // The extension's home is its container inside the user's home: both name one folder.
        const std::string container = Contract::extensionSharedDirectory(
            std::string(c.home) + (std::string_view(c.home).back() == '/' ? "" : "/") +
            "Library/Containers/com.velbrook.korvane.finder-sync/Data");
        // The container path above is assembled by hand, with a slash added only where the home
        // lacks one, so it does not rely on containerDataPath.
        EXPECT_EQ(Contract::hostSharedDirectory(c.home), container);
    }
    // One host path spelled out in full, so that this function is also held to a literal and not
    // just to the other function's result.
    EXPECT_EQ(Contract::hostSharedDirectory("/Users/ada"),
              "/Users/ada/Library/Containers/com.velbrook.korvane.finder-sync/Data/"
              "Library/Application Support/Korvane/");
}

}  // namespace
}  // namespace FinderMenuKit
