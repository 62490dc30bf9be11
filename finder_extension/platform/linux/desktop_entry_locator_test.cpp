// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/desktop_entry_locator.h"

#include <gtest/gtest.h>

#include "linux/testing/environment_override.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneFinderSync {
namespace {

// Checks the lookup against a temporary tree instead of the applications installed on the machine.
// The fixture points both XDG variables into that tree; each test writes entries there and
// compares the answer of find() with the path that write() returned. This minimal entry ends with
// a newline, so a test can append another key to its group.
constexpr const char* kEntry = "[Desktop Entry]\nType=Application\nName=K\nExec=true\n";

class DesktopEntryLocatorTest : public ::testing::Test {
  protected:
    DesktopEntryLocatorTest() {
        environment_.set("XDG_DATA_HOME", dir_.path() + "/home");
        // The search order is home, first, second. The relative item in the middle must be skipped
        // without ending the search.
        environment_.set("XDG_DATA_DIRS",
                         dir_.path() + "/first:relative:" + dir_.path() + "/second");
    }

    // Declared first, so it is destroyed last: the directory outlives the variables that point
    // into it.
    FinderMenuKit::Testing::TemporaryDirectory dir_;
    KorvaneLinux::Testing::EnvironmentOverride environment_;
};

// Entries are added from the lowest priority to the highest, so each new file has to displace the
// previous answer. In the opposite order the answer would never change.
TEST_F(DesktopEntryLocatorTest, TheFirstDataDirectoryHoldingTheEntryWins) {
    EXPECT_EQ(DesktopEntryLocator::find("com.velbrook.korvane"), std::nullopt);
    const auto second = dir_.write("second/applications/com.velbrook.korvane.desktop", kEntry);
    EXPECT_EQ(DesktopEntryLocator::find("com.velbrook.korvane"), second);
    const auto first = dir_.write("first/applications/com.velbrook.korvane.desktop", kEntry);
    EXPECT_EQ(DesktopEntryLocator::find("com.velbrook.korvane"), first);
    const auto home = dir_.write("home/applications/com.velbrook.korvane.desktop", kEntry);
    EXPECT_EQ(DesktopEntryLocator::find("com.velbrook.korvane"), home);
}

TEST_F(DesktopEntryLocatorTest, AHiddenEntryDeletesTheApplicationForTheUser) {
    // This usable entry must not show through: the hidden one in home comes first and ends the
    // search.
    dir_.write("second/applications/com.velbrook.korvane.desktop", kEntry);
    dir_.write("home/applications/com.velbrook.korvane.desktop",
               std::string(kEntry) + "Hidden=true\n");
    EXPECT_EQ(DesktopEntryLocator::find("com.velbrook.korvane"), std::nullopt);
}

TEST_F(DesktopEntryLocatorTest, IdsThatNameNoFileOfTheirOwnFindNothing) {
    dir_.write("home/applications/com.velbrook.korvane.desktop", kEntry);
    EXPECT_EQ(DesktopEntryLocator::find(""), std::nullopt);
    // Joined to home/applications, this id would lead back to the entry just written, so it is the
    // slash check that makes the lookup fail.
    EXPECT_EQ(DesktopEntryLocator::find("../applications/com.velbrook.korvane"), std::nullopt);
}

}  // namespace
}  // namespace KorvaneFinderSync
