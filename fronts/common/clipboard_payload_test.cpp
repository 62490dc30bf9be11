// SPDX-License-Identifier: MIT
#include "fronts/common/clipboard_payload.h"

#include <gtest/gtest.h>

namespace KorvaneFinderSync {
namespace {

// Checks both conversions on items built by hand: file URLs with and without a text beside them,
// text alone, and nothing at all. fileItem builds an item with a URL and, if given, a string; the
// tests pass such items through clipboardPayload and compare the URL list, the text and the GNOME
// form.
PasteboardItem fileItem(const std::string& url, std::optional<std::string> text = std::nullopt) {
    PasteboardItem item;
    item.setData(url, PasteboardType::fileURL);
    if (text)
        item.setString(*text, PasteboardType::string);
    return item;
}

TEST(ClipboardPayload, CopiedPathsOfferEveryURLAndTheJoinedPaths) {
    // The shape the extension writes for two copied paths: the first item carries the text.
    const auto payload =
        clipboardPayload({fileItem("file:///a/x.txt", "/a/x.txt\n/a/y"), fileItem("file:///a/y/")});
    // Each URL keeps its closing CRLF here, the last one too, while the GNOME form below puts line
    // breaks only between lines.
    EXPECT_EQ(payload.uriList, "file:///a/x.txt\r\nfile:///a/y/\r\n");
    EXPECT_EQ(payload.text, "/a/x.txt\n/a/y");
    EXPECT_EQ(gnomeCopiedFiles(payload), "copy\nfile:///a/x.txt\nfile:///a/y/");
}

TEST(ClipboardPayload, CopiedNamesAreTextOnly) {
    PasteboardItem names;
    names.setString("x.txt\ny", PasteboardType::string);
    const auto payload = clipboardPayload({names});
    EXPECT_EQ(payload.uriList, "");
    EXPECT_EQ(payload.text, "x.txt\ny");
    // Without URLs not even the word "copy" is offered.
    EXPECT_EQ(gnomeCopiedFiles(payload), "");
}

TEST(ClipboardPayload, OnlyTheFirstStringCountsAndNoItemsIsEmpty) {
    PasteboardItem second;
    second.setString("later", PasteboardType::string);
    // The first item has both a URL and a string, so the URL must not use up the place of the
    // text, and "later" must not replace "first".
    const auto payload = clipboardPayload({fileItem("file:///a", "first"), second});
    EXPECT_EQ(payload.text, "first");
    EXPECT_TRUE(clipboardPayload({}).isEmpty());
    // An empty string is still text to offer.
    PasteboardItem empty;
    empty.setString("", PasteboardType::string);
    EXPECT_FALSE(clipboardPayload({empty}).isEmpty());
}

}  // namespace
}  // namespace KorvaneFinderSync
