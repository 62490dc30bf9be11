// SPDX-License-Identifier: MIT
#include "finder_extension/platform/file_url.h"

#include <gtest/gtest.h>

namespace KorvaneFinderSync {
namespace {

// Checks how paths become URL text and back, how two URLs compare, and how one is cut down to its
// parent. The table test pins fromPath to literal text, then feeds that text to fromURLText and
// expects an equal object. The equality and parent tests build their expected values with fromPath
// too, so they rest on what the table has established. The last test covers the parser alone,
// including input it must refuse.
TEST(FileURLTest, CarriesThePathAndItsURLText) {
    struct Case {
        const char* path;
        bool isDirectory;
        const char* urlText;
        const char* posixPath;
        const char* lastComponent;
    };
    const Case cases[] = {
        {"/Users/a/b.txt", false, "file:///Users/a/b.txt", "/Users/a/b.txt", "b.txt"},
        {"/Users/a/d", true, "file:///Users/a/d/", "/Users/a/d", "d"},
        {"/Users/a/d///", true, "file:///Users/a/d/", "/Users/a/d", "d"},
        {"/", false, "file:///", "/", "/"},
        {"/Volumes/My Disk", true, "file:///Volumes/My%20Disk/", "/Volumes/My Disk", "My Disk"},
        {"/文档/100%#?.txt", false, "file:///%E6%96%87%E6%A1%A3/100%25%23%3F.txt",
         "/文档/100%#?.txt", "100%#?.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto url = FileURL::fromPath(c.path, c.isDirectory);
        EXPECT_EQ(url.urlText(), c.urlText);
        EXPECT_EQ(url.dataRepresentation(), c.urlText);
        EXPECT_EQ(url.path(), c.posixPath);
        EXPECT_EQ(url.lastPathComponent(), c.lastComponent);
        const auto back = FileURL::fromURLText(url.urlText());
        // Stops the test here on a failed parse, since the next lines dereference the optional.
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, url);
        // Equality compares only the URL text, so the decoded path needs a check of its own.
        EXPECT_EQ(back->path(), url.path());
    }
}

TEST(FileURLTest, EqualityIsTheURLTextSoTheDirectoryMarkCounts) {
    EXPECT_EQ(FileURL::fromPath("/a/b", true), FileURL::fromPath("/a/b/", true));
    EXPECT_NE(FileURL::fromPath("/a/b", true), FileURL::fromPath("/a/b", false));
}

TEST(FileURLTest, DeletingTheLastComponentGivesTheParentFolder) {
    EXPECT_EQ(FileURL::fromPath("/a/b.txt", false).deletingLastPathComponent(),
              FileURL::fromPath("/a", true));
    // The trailing slash of a directory is no component: "/a/d/" gives "/a/", not "/a/d/".
    EXPECT_EQ(FileURL::fromPath("/a/d", true).deletingLastPathComponent(),
              FileURL::fromPath("/a", true));
    EXPECT_EQ(FileURL::fromPath("/top", false).deletingLastPathComponent(),
              FileURL::fromPath("/", true));
    // The root is its own parent, so code that climbs folder by folder must stop once the result
    // equals its input.
    EXPECT_EQ(FileURL::fromPath("/", true).deletingLastPathComponent(),
              FileURL::fromPath("/", true));
}

TEST(FileURLTest, ReadsOnlyLocalFileURLs) {
    EXPECT_EQ(FileURL::fromURLText("file://localhost/a/b")->path(), "/a/b");
    // A malformed escape is kept as plain characters instead of failing the parse, whether its
    // digits are not hexadecimal ("%zz") or the text ends too early ("%4").
    EXPECT_EQ(FileURL::fromURLText("file:///a/%zz")->path(), "/a/%zz");
    EXPECT_EQ(FileURL::fromURLText("file:///a/%4")->path(), "/a/%4");
    for (const char* text : {"http://x/a", "file://server/a", "file:", "/a/b", ""})
        EXPECT_FALSE(FileURL::fromURLText(text).has_value()) << text;
}

}  // namespace
}  // namespace KorvaneFinderSync
