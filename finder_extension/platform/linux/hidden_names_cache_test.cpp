// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/hidden_names_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "finder_extension/platform/linux/testing/settled_stamps.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneFinderSync {
namespace {

using Names = HiddenNamesCache::Names;

TEST(HiddenNamesCacheTest, ReadsAgainOnlyWhenTheFileChanged) {
    FinderMenuKit::Testing::TemporaryDirectory dir;
    HiddenNamesCache cache;

    EXPECT_EQ(*cache.namesIn(dir.path()), Names{});
    dir.write(".hidden", "a\n");
    Testing::waitUntilSettled({dir.path() + "/.hidden"});
    EXPECT_EQ(*cache.namesIn(dir.path()), Names{"a"});
    EXPECT_EQ(*cache.namesIn(dir.path()), Names{"a"});
    EXPECT_EQ(cache.readCount(), 1u);

    // Same size, new contents: written through a new file, as editors and the host do.
    dir.write(".hidden.new", "b\n");
    std::filesystem::rename(dir.path() + "/.hidden.new", dir.path() + "/.hidden");
    EXPECT_EQ(*cache.namesIn(dir.path()), Names{"b"});
    EXPECT_EQ(cache.readCount(), 2u);

    // Rewritten in place with as many bytes at once, within the tick of the stamp it was read
    // at: the stamp cannot tell, so a file that fresh is read again.
    dir.write(".hidden", "c\n");
    EXPECT_EQ(*cache.namesIn(dir.path()), Names{"c"});
    dir.write(".hidden", "d\n");
    EXPECT_EQ(*cache.namesIn(dir.path()), Names{"d"});

    std::filesystem::remove(dir.path() + "/.hidden");
    EXPECT_EQ(*cache.namesIn(dir.path()), Names{});
}

TEST(HiddenNamesCacheTest, KeepsAnswersRightWhenItForgetsFolders) {
    FinderMenuKit::Testing::TemporaryDirectory dir;
    HiddenNamesCache cache(2);
    for (const auto* name : {"one", "two", "three"})
        dir.write(std::string(name) + "/.hidden", std::string(name) + "\n");
    for (int round = 0; round < 2; ++round) {
        for (const auto* name : {"one", "two", "three"})
            EXPECT_EQ(*cache.namesIn(dir.path() + "/" + name), Names{name});
    }
}

// A pipe, a folder or a link to a pipe named ".hidden" would block or mislead the reader; they
// list nothing, the very next call sees a regular file put in their place, and a link to a
// regular file is followed as the file managers follow it.
TEST(HiddenNamesCacheTest, OnlyARegularFileWithinTheLimitListsNames) {
    FinderMenuKit::Testing::TemporaryDirectory dir;
    HiddenNamesCache cache;
    const std::string list = dir.path() + "/.hidden";
    ASSERT_EQ(::mkfifo((dir.path() + "/pipe").c_str(), 0600), 0);
    dir.write("names", "linked\r\n");
    dir.write("big", std::string(KorvaneLinux::HiddenFile::maxBytes, '\n') + "x\n");

    struct Case {
        const char* name;
        std::function<void()> put;
        Names expected;
    };
    const Case cases[] = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0); }, {}},
        {"a folder", [&] { std::filesystem::create_directory(list); }, {}},
        {"a link to a pipe",
         [&] { std::filesystem::create_symlink(dir.path() + "/pipe", list); },
         {}},
        {"a link to a list",
         [&] { std::filesystem::create_symlink(dir.path() + "/names", list); },
         {"linked"}},
        {"a list too large", [&] { std::filesystem::copy_file(dir.path() + "/big", list); }, {}},
        {"a plain list", [&] { dir.write(".hidden", "plain\n"); }, {"plain"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(list);
        c.put();
        EXPECT_EQ(*cache.namesIn(dir.path()), c.expected);
    }
    EXPECT_EQ(cache.readCount(), 2u);
}

TEST(HiddenNamesCacheTest, KeepsAnswersRightWhenTheListsOutgrowItsBudget) {
    FinderMenuKit::Testing::TemporaryDirectory dir;
    // Room for the names of one nine-byte list at a time.
    HiddenNamesCache cache(64, 12);
    for (const auto* name : {"one", "two"})
        dir.write(std::string(name) + "/.hidden", std::string(name) + "-name\n");
    Testing::waitUntilSettled({dir.path() + "/one/.hidden", dir.path() + "/two/.hidden"});
    for (int round = 0; round < 2; ++round) {
        for (const std::string name : {"one", "two"})
            EXPECT_EQ(*cache.namesIn(dir.path() + "/" + name), Names{name + "-name"});
    }
    EXPECT_EQ(cache.readCount(), 4u);
    EXPECT_EQ(*cache.namesIn(dir.path() + "/two"), Names{"two-name"});
    EXPECT_EQ(cache.readCount(), 4u);
}

TEST(HiddenNamesCacheTest, ParsesOneNameALine) {
    EXPECT_EQ(HiddenNamesCache::parse(""), Names{});
    EXPECT_EQ(HiddenNamesCache::parse("a\n\nb c\r\n d\nlast"), (Names{"a", "b c", " d", "last"}));
}

}  // namespace
}  // namespace KorvaneFinderSync
