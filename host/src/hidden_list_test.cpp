// SPDX-License-Identifier: MIT
#include "host/src/hidden_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/src/testing/file_facts.h"
#include "menu_kit/testing/file_text.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneHost {
namespace {

using FinderMenuKit::Testing::readText;
using FinderMenuKit::Testing::TemporaryDirectory;
using FinderMenuKit::Testing::writeText;

TEST(HiddenListTest, EditsOnlyTheNamedLines) {
    struct Case {
        const char* contents;
        std::vector<std::string> names;
        bool hide;
        const char* expected;
    };
    const Case cases[] = {
        {"", {"a"}, true, "a\n"},
        {"x\n# note\n\ny", {"a", "b"}, true, "x\n# note\n\ny\na\nb\n"},
        {"a\nb\n", {"a"}, true, "a\nb\n"},  // listed once
        {"a\nb\na\nc\n", {"a"}, false, "b\nc\n"},
        {"a \nA\n", {"a"}, false, "a \nA\n"},  // byte for byte, as the file manager matches
        {"x\n", {"missing"}, false, "x\n"},
        // A name no line can hold would list other names, or blank lines, in its place.
        {"x\n", {"a\nb", "", "c"}, true, "x\nc\n"},
        {"a\n\nb\n", {"a\nb", ""}, false, "a\n\nb\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HiddenList::edited(c.contents, c.names, c.hide), c.expected) << c.contents;
    }
}

TEST(HiddenListTest, HidesAndUnhidesInEachItemsOwnFolder) {
    TemporaryDirectory temp;
    ::mkdir((temp / "one").c_str(), 0755);
    ::mkdir((temp / "two").c_str(), 0755);
    writeText(temp / "one/.hidden", "kept\n");

    auto failures = HiddenList::change(
        {temp / "one/a.txt", temp / "two/b/", temp / "one/c", temp / "one/.hidden"}, true);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(readText(temp / "one/.hidden"), "kept\na.txt\nc\n");
    EXPECT_EQ(readText(temp / "two/.hidden"), "b\n");

    failures = HiddenList::change({temp / "one/a.txt", temp / "two/b"}, false);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(readText(temp / "one/.hidden"), "kept\nc\n");
    EXPECT_FALSE(Testing::exists(temp / "two/.hidden"));  // emptied, so removed
}

TEST(HiddenListTest, HidesTheOtherNamesAndLeavesOutANameWithALineBreak) {
    TemporaryDirectory temp;
    writeText(temp / ".hidden", "a\n");

    // The click's own check names what is left out, so that the user hears of it.
    EXPECT_EQ(HiddenList::unlistable({temp / "a\nb", temp / "c"}),
              (std::vector<std::string>{temp / "a\nb"}));
    EXPECT_TRUE(HiddenList::change({temp / "a\nb", temp / "c"}, true).empty());
    EXPECT_EQ(readText(temp / ".hidden"), "a\nc\n");

    EXPECT_TRUE(HiddenList::change({temp / "only\none"}, true).empty());
    EXPECT_TRUE(HiddenList::change({temp / "a\nc"}, false).empty());
    EXPECT_EQ(readText(temp / ".hidden"), "a\nc\n");
}

TEST(HiddenListTest, LeavesAListThatIsALinkAloneAndGoesOnWithTheOthers) {
    TemporaryDirectory temp;
    ::mkdir((temp / "linked").c_str(), 0755);
    ::mkdir((temp / "plain").c_str(), 0755);
    writeText(temp / "target", "secret\n");
    ASSERT_EQ(::symlink((temp / "target").c_str(), (temp / "linked/.hidden").c_str()), 0);

    auto failures = HiddenList::change({temp / "linked/x", temp / "plain/y"}, true);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].folder, temp / "linked");
    EXPECT_EQ(readText(temp / "target"), "secret\n");
    EXPECT_EQ(readText(temp / "plain/.hidden"), "y\n");
}

TEST(HiddenListTest, UnhidingWhereNothingIsListedCreatesNoFile) {
    TemporaryDirectory temp;
    EXPECT_TRUE(HiddenList::change({temp / "x"}, false).empty());
    EXPECT_FALSE(Testing::exists(temp / ".hidden"));
}

// A list written with CR+LF line ends: the names are what stand before the CR, as the
// extension reads them, so what it offers to unhide is unhidden; the other lines keep their
// bytes.
TEST(HiddenListTest, UnhidesFromAListWithCRLFLineEnds) {
    TemporaryDirectory temp;
    writeText(temp / ".hidden", "kept\r\na.txt\r\nb\r\n");
    const auto list = temp / ".hidden";

    EXPECT_TRUE(HiddenList::change({temp / "a.txt"}, false).empty());
    EXPECT_EQ(readText(list), "kept\r\nb\r\n");
    EXPECT_TRUE(HiddenList::change({temp / "b"}, true).empty());  // listed already
    EXPECT_EQ(readText(list), "kept\r\nb\r\n");
    EXPECT_TRUE(HiddenList::change({temp / "c"}, true).empty());
    EXPECT_EQ(readText(list), "kept\r\nb\r\nc\n");
    EXPECT_EQ(KorvaneLinux::HiddenFile::parse(readText(list)),
              (KorvaneLinux::HiddenFile::Names{"kept", "b", "c"}));
}

// Whatever stands in place of the list that is no regular file within the limit is neither
// read nor replaced, and nothing waits on it: a pipe with no writer would block a plain read.
TEST(HiddenListTest, LeavesAListThatIsNoRegularFileAloneWithoutWaiting) {
    TemporaryDirectory temp;
    ::mkdir((temp / "pipe").c_str(), 0755);
    ASSERT_EQ(::mkfifo((temp / "pipe/.hidden").c_str(), 0600), 0);
    ::mkdir((temp / "folder").c_str(), 0755);
    ::mkdir((temp / "folder/.hidden").c_str(), 0755);
    ::mkdir((temp / "large").c_str(), 0755);
    const std::string large(KorvaneLinux::HiddenFile::maxBytes + 1, '\n');
    writeText(temp / "large/.hidden", large);
    ::mkdir((temp / "plain").c_str(), 0755);

    for (const bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hide" : "unhide");
        auto failures = HiddenList::change(
            {temp / "pipe/x", temp / "folder/x", temp / "large/x", temp / "plain/x"}, hide);
        ASSERT_EQ(failures.size(), 3u);
        EXPECT_EQ(failures[0].folder, temp / "pipe");
        EXPECT_NE(failures[0].reason.find("not a regular file"), std::string::npos);
        EXPECT_EQ(failures[1].folder, temp / "folder");
        EXPECT_EQ(failures[2].folder, temp / "large");
        EXPECT_NE(failures[2].reason.find("larger than"), std::string::npos);
    }
    struct stat status {};
    ASSERT_EQ(::lstat((temp / "pipe/.hidden").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(readText(temp / "large/.hidden"), large);
    EXPECT_EQ(readText(temp / "plain/.hidden"), "");
}

// "a\nb" listed would hide "a" and "b"; "c\r" would be read back as "c".
TEST(HiddenListTest, NeverListsANameThatHoldsALineBreak) {
    TemporaryDirectory temp;
    const std::vector<std::string> paths = {temp / "a\nb", temp / "c\r", temp / "d\re",
                                            temp / "fine"};
    EXPECT_EQ(HiddenList::unlistable(paths),
              (std::vector<std::string>{temp / "a\nb", temp / "c\r", temp / "d\re"}));
    EXPECT_TRUE(HiddenList::change(paths, true).empty());
    EXPECT_EQ(readText(temp / ".hidden"), "fine\n");
}

}  // namespace
}  // namespace KorvaneHost
