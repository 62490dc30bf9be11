// SPDX-License-Identifier: MIT
#include "finder_extension/src/finder_clipboard.h"

#include <gtest/gtest.h>

#include "finder_extension/platform/sim/sim_pasteboard.h"

namespace KorvaneFinderSync {
namespace {

// Runs both copy functions against a simulated pasteboard and compares its whole contents, so an
// extra item fails as surely as a wrong one. The shared URLs are a file and a folder, told apart
// by the second argument of fromPath().
const std::vector<FileURL> kTwo = {FileURL::fromPath("/a/x.txt", false),
                                   FileURL::fromPath("/a/y", true)};

TEST(FinderClipboardTest, CopiesPathsAsFileURLsWithTheTextOnTheFirstItem) {
    Sim::SimPasteboard pasteboard;
    pasteboard.preset({PasteboardItem{{{PasteboardType::string, "old"}}}});
    FinderClipboard::copyPaths(pasteboard, kTwo);
    const std::vector<PasteboardItem> expected = {
        PasteboardItem{{{PasteboardType::fileURL, "file:///a/x.txt"},
                        {PasteboardType::string, "/a/x.txt\n/a/y"}}},
        PasteboardItem{{{PasteboardType::fileURL, "file:///a/y/"}}},
    };
    EXPECT_EQ(pasteboard.items(), expected);
    // preset() does not count as a clear, so the 1 is copyPaths()'s own.
    EXPECT_EQ(pasteboard.clearCount(), 1u);
}

TEST(FinderClipboardTest, CopiesFileNamesAsOneItem) {
    Sim::SimPasteboard pasteboard;
    FinderClipboard::copyFileNames(pasteboard, kTwo);
    const std::vector<PasteboardItem> expected = {
        PasteboardItem{{{PasteboardType::string, "x.txt\ny"}}}};
    EXPECT_EQ(pasteboard.items(), expected);
}

TEST(FinderClipboardTest, AnEmptySelectionLeavesThePasteboardAlone) {
    Sim::SimPasteboard pasteboard;
    const std::vector<PasteboardItem> before = {PasteboardItem{{{PasteboardType::string, "old"}}}};
    pasteboard.preset(before);
    FinderClipboard::copyPaths(pasteboard, {});
    FinderClipboard::copyFileNames(pasteboard, {});
    EXPECT_EQ(pasteboard.items(), before);
    // Equal contents alone would not rule out a clear followed by a write of the same items.
    EXPECT_EQ(pasteboard.clearCount(), 0u);
}

}  // namespace
}  // namespace KorvaneFinderSync
