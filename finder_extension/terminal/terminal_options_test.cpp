// SPDX-License-Identifier: MIT
#include "finder_extension/terminal/terminal_options.h"

#include <gtest/gtest.h>

namespace KorvaneFinderSync {
namespace {

using Arguments = std::vector<std::string>;

TerminalOptions parsed(const Arguments& arguments) {
    auto result = parseTerminalOptions(arguments);
    if (const auto* error = std::get_if<UsageError>(&result))
        ADD_FAILURE() << error->message;
    return std::get_if<TerminalOptions>(&result) ? std::get<TerminalOptions>(result)
                                                 : TerminalOptions{};
}

TEST(TerminalOptionsTest, ReadsAMenuRequest) {
    const auto options = parsed({"menu", "--kind", "container", "--target", "/a/./b/", "--option",
                                 "/x/1", "--", "--not-an-option"});
    EXPECT_EQ(options.command, TerminalOptions::Command::menu);
    EXPECT_EQ(options.menuKind, 1u);
    EXPECT_EQ(options.target, "/a/b");
    EXPECT_TRUE(options.holdsOption);
    ASSERT_EQ(options.paths.size(), 2u);
    EXPECT_EQ(options.paths[0], "/x/1");
    // Relative paths are taken from the working directory.
    EXPECT_TRUE(options.paths[1].starts_with("/"));
    EXPECT_TRUE(options.paths[1].ends_with("/--not-an-option"));
}

TEST(TerminalOptionsTest, MenuKindsByNameOrNumber) {
    const std::pair<std::string, std::uint64_t> kinds[] = {
        {"items", 0}, {"container", 1}, {"sidebar", 2}, {"toolbar", 3}, {"7", 7}};
    for (const auto& [text, kind] : kinds)
        EXPECT_EQ(parsed({"menu", "--kind", text}).menuKind, kind) << text;
}

TEST(TerminalOptionsTest, AClickNamesItsEntryOnce) {
    const auto byTag = parsed({"click", "--tag", "3", "/x"});
    EXPECT_EQ(byTag.entryBy, TerminalOptions::EntryBy::tag);
    EXPECT_EQ(byTag.tag, 3);
    const auto byPath = parsed({"click", "--path", "新建文件/文本文件", "--target", "/t"});
    EXPECT_EQ(byPath.entryBy, TerminalOptions::EntryBy::path);
    EXPECT_EQ(byPath.entryText, "新建文件/文本文件");
}

TEST(TerminalOptionsTest, RefusesWhatItCannotCarryOut) {
    const Arguments refused[] = {
        {},
        {"show"},
        {"menu", "--kind"},
        {"menu", "--kind", "desktop"},
        {"menu", "--kind", "-1"},
        {"menu", "--tag", "1"},
        {"menu", "--verbose"},
        {"click"},
        {"click", "--tag", "one"},
        {"click", "--tag", "1", "--title", "拷贝路径"},
    };
    for (const auto& arguments : refused) {
        std::string joined;
        for (const auto& argument : arguments)
            joined += argument + " ";
        EXPECT_TRUE(std::holds_alternative<UsageError>(parseTerminalOptions(arguments))) << joined;
    }
}

}  // namespace
}  // namespace KorvaneFinderSync
