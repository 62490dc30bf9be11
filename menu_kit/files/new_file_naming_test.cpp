// SPDX-License-Identifier: MIT
#include "menu_kit/files/new_file_naming.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace FinderMenuKit::NewFileNaming {
namespace {

struct Case {
    std::string base;
    std::string extension;
    std::set<std::string> taken;
    std::string expected;
};

TEST(NewFileNaming, ChoosesTheFirstFreeName) {
    const Case cases[] = {
        {"notes", "txt", {}, "notes.txt"},
        {"notes", ".txt", {"notes.txt"}, "notes 2.txt"},
        {"notes", " md ", {"notes.md", "notes 2.md", "notes 3.md"}, "notes 4.md"},
        {"Makefile", "", {"Makefile"}, "Makefile 2"},
        {"notes", ".tar.gz.", {}, "notes.tar.gz"},
        {"notes", "...", {}, "notes"},
        {"notes", "  ", {"notes"}, "notes 2"},
        {"", "txt", {}, ".txt"},
        {"", "txt", {".txt"}, " 2.txt"},
        {" notes ", "txt", {}, " notes .txt"},  // the base name is verbatim
        {"笔记", "md", {"笔记.md"}, "笔记 2.md"},
        {"notes", "md", {"notes.md", "notes 2.md", "notes 4.md"}, "notes 3.md"},
        {"notes 2", "md", {"notes 2.md"}, "notes 2 2.md"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> asked;
        const auto name = availableName(c.base, c.extension, [&](const std::string& candidate) {
            asked.push_back(candidate);
            return c.taken.count(candidate) != 0;
        });
        EXPECT_EQ(name, c.expected) << '"' << c.base << "\" \"" << c.extension << '"';
        EXPECT_EQ(asked.back(), name);
    }
}

TEST(NewFileNaming, AsksOncePerCandidateInOrderWithoutNumberOne) {
    std::vector<std::string> asked;
    const auto name = availableName("a", "txt", [&](const std::string& candidate) {
        asked.push_back(candidate);
        return asked.size() < 4;
    });
    EXPECT_EQ(name, "a 4.txt");
    EXPECT_EQ(asked, (std::vector<std::string>{"a.txt", "a 2.txt", "a 3.txt", "a 4.txt"}));
}

// Space separators and tabs are trimmed once, before the full stops; line breaks are not
// whitespace, and bytes that are not UTF-8 stay.
TEST(NewFileNaming, TrimsSpaceSeparatorsThenFullStops) {
    struct Trim {
        std::string extension;
        std::string expected;
    };
    const Trim cases[] = {
        {"\tmd\t", "n.md"},
        {"\xC2\xA0md\xE3\x80\x80", "n.md"},      // no-break space, ideographic space
        {"\xE2\x80\x8Amd\xE2\x80\xAF", "n.md"},  // hair space, narrow no-break space
        {" .md. ", "n.md"},
        {". md", "n. md"},  // space left at the end by the full stop
        {"md .", "n.md "},
        {"md\n", "n.md\n"},
        {"\r\nmd", "n.\r\nmd"},
        {"\xE2\x80\x8Bmd", "n.\xE2\x80\x8Bmd"},  // zero width space is not Zs
        {"\xFF md \xFF", "n.\xFF md \xFF"},
        {" \xFF", "n.\xFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(availableName("n", c.extension, [](const std::string&) { return false; }),
                  c.expected)
            << '"' << c.extension << '"';
    }
}

}  // namespace
}  // namespace FinderMenuKit::NewFileNaming
