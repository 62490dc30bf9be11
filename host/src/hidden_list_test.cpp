#include "host/src/hidden_list.h"

#include <gtest/gtest.h>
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
    EXPECT_EQ(readText(temp / "two/.hidden"), "");
}

TEST(HiddenListTest, HidesTheOtherNamesAndReportsANameWithALineBreak) {
    TemporaryDirectory temp;
    writeText(temp / ".hidden", "a\n");

    auto failures = HiddenList::change({temp / "a\nb", temp / "c"}, true);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].folder, temp.path());
    EXPECT_EQ(readText(temp / ".hidden"), "a\nc\n");

    failures = HiddenList::change({temp / "only\none"}, true);
    EXPECT_EQ(failures.size(), 1u);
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

}  // namespace
}  // namespace KorvaneHost
