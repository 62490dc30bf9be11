// SPDX-License-Identifier: MIT
#include "menu_kit/text/posix_path.h"

#include <gtest/gtest.h>

namespace FinderMenuKit::PosixPath {
namespace {

// Checks the path functions against tables of inputs and expected results, one table per test. The
// first runs every row through the four functions that take a path apart, so their answers must
// agree with each other. The other two cover joining and containment, where the slash between
// components decides the result.
TEST(PosixPath, TakesAPathApartWithTrailingSlashesIgnored) {
    struct Case {
        std::string_view path;
        std::string_view trimmed;
        std::string_view last;
        std::string_view parent;
        bool splits;
    };
    // The rows that do not split are the root, the empty path and a bare name; they still have an
    // expected parent, "/" or ".".
    const Case cases[] = {
        {"/home/docs/report.txt", "/home/docs/report.txt", "report.txt", "/home/docs", true},
        {"/home/docs/", "/home/docs", "docs", "/home", true},
        {"/home/docs///", "/home/docs", "docs", "/home", true},
        {"/home", "/home", "home", "/", true},
        {"/", "/", "/", "/", false},
        {"///", "/", "/", "/", false},
        {"", "", "", ".", false},
        {"name", "name", "name", ".", false},
        {"a/b", "a/b", "b", "a", true},
        // Repeated slashes inside stay, but none is left at the end of the parent.
        {"/a//b", "/a//b", "b", "/a", true},
        {"//b", "//b", "b", "/", true},
        {"/a/./b/../", "/a/./b/..", "..", "/a/./b", true},
        {"/a b/\xE6\x96\x87\xE4\xBB\xB6", "/a b/\xE6\x96\x87\xE4\xBB\xB6",
         "\xE6\x96\x87\xE4\xBB\xB6", "/a b", true},
    };
    for (const Case& c : cases) {
        // Names the row's path in any failure below, since the expectations themselves do not
        // print it.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(withoutTrailingSlashes(c.path), c.trimmed);
        EXPECT_EQ(lastComponent(c.path), c.last);
        EXPECT_EQ(parent(c.path), c.parent);
        const auto parts = split(c.path);
        // A mismatch ends the whole test here, so later rows are not run.
        ASSERT_EQ(parts.has_value(), c.splits);
        if (parts) {
            // split must give the same texts as parent and lastComponent, hence no expected values
            // of its own.
            EXPECT_EQ(parts->folder, c.parent);
            EXPECT_EQ(parts->name, c.last);
        }
    }
}

TEST(PosixPath, JoinsWithExactlyOneSlash) {
    struct Case {
        std::string_view folder;
        std::string_view name;
        std::string_view path;
    };
    // Only the folder's trailing slashes are folded: those inside it stay, and the name is
    // appended untouched, so an empty name leaves "/a/".
    const Case cases[] = {
        {"/a", "b", "/a/b"},     {"/a/", "b", "/a/b"},    {"/a///", "b", "/a/b"},
        {"/", "b", "/b"},        {"//", "b", "/b"},       {"", "b", "/b"},
        {"/a", "b/c", "/a/b/c"}, {"rel", ".x", "rel/.x"}, {"/a//b", "c", "/a//b/c"},
        {"/a", "", "/a/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(joined(c.folder, c.name), c.path) << c.folder << " + " << c.name;
    }
}

TEST(PosixPath, AFolderHoldsItselfAndWhatLiesBelowItAtAComponentBoundary) {
    struct Case {
        std::string_view path;
        std::string_view folder;
        bool within;
    };
    // "/ab" starts with "/a" but goes on with "b" instead of a slash, so it is outside; "/a" is
    // shorter than "/a/b" and fails at the prefix.
    const Case cases[] = {
        {"/a", "/a", true},       {"/a/b", "/a", true},  {"/a/b/c", "/a", true},
        {"/ab", "/a", false},     {"/a", "/a/b", false}, {"/b/a", "/a", false},
        {"/anything", "/", true}, {"/", "/", true},      {"relative", "/", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isWithin(c.path, c.folder), c.within) << c.path << " in " << c.folder;
    }
}

}  // namespace
}  // namespace FinderMenuKit::PosixPath
