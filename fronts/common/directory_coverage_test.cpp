// SPDX-License-Identifier: MIT
#include "fronts/common/directory_coverage.h"

#include <gtest/gtest.h>

namespace KorvaneFinderSync {
namespace {

// Runs covers over a table in which each row gives the directories, a path and the expected
// answer. The rows cover the root, exact matches, paths below and above a directory, several
// directories and none.
struct CoverageCase {
    std::vector<std::string> directories;
    std::string path;
    bool covered;
};

TEST(DirectoryCoverage, CoversADirectoryAndWhatLiesBelowItOnly) {
    // "/media/usb2/x" begins with the text "/media/usb" but is no component below it, so a plain
    // prefix comparison would fail that row.
    const std::vector<CoverageCase> cases = {
        {{"/"}, "/home/u/a.txt", true},
        {{"/"}, "/", true},
        {{"/media/usb"}, "/media/usb", true},
        {{"/media/usb"}, "/media/usb/docs/x", true},
        {{"/media/usb"}, "/media/usb2/x", false},
        {{"/media/usb"}, "/media", false},
        {{"/media/usb", "/srv"}, "/srv/share", true},
        {{}, "/home/u", false},
        // Locations without a local path reach here as empty or relative texts.
        {{"/"}, "", false},
        {{"/"}, "trash:///a", false},
    };
    for (const auto& c : cases) {
        // The path is printed on failure to tell which row broke.
        EXPECT_EQ(DirectoryCoverage::covers(c.directories, c.path), c.covered) << c.path;
    }
}

}  // namespace
}  // namespace KorvaneFinderSync
