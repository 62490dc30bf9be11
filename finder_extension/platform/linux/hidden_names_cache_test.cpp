#include "finder_extension/platform/linux/hidden_names_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneFinderSync {
namespace {

using Names = HiddenNamesCache::Names;

TEST(HiddenNamesCacheTest, ReadsAgainOnlyWhenTheFileChanged) {
    FinderMenuKit::Testing::TemporaryDirectory dir;
    // Always revalidate, so that only the file's stamp decides.
    HiddenNamesCache cache(std::chrono::milliseconds(0));

    EXPECT_EQ(*cache.namesIn(dir.path()), Names{});
    dir.write(".hidden", "a\n");
    EXPECT_EQ(*cache.namesIn(dir.path()), Names{"a"});
    EXPECT_EQ(*cache.namesIn(dir.path()), Names{"a"});
    EXPECT_EQ(cache.readCount(), 1u);

    // Same size, new contents: written through a new file, as editors and the host do.
    dir.write(".hidden.new", "b\n");
    std::filesystem::rename(dir.path() + "/.hidden.new", dir.path() + "/.hidden");
    EXPECT_EQ(*cache.namesIn(dir.path()), Names{"b"});
    EXPECT_EQ(cache.readCount(), 2u);

    std::filesystem::remove(dir.path() + "/.hidden");
    EXPECT_EQ(*cache.namesIn(dir.path()), Names{});
}

TEST(HiddenNamesCacheTest, KeepsAnswersRightWhenItForgetsFolders) {
    FinderMenuKit::Testing::TemporaryDirectory dir;
    HiddenNamesCache cache(std::chrono::milliseconds(500), 2);
    for (const auto* name : {"one", "two", "three"})
        dir.write(std::string(name) + "/.hidden", std::string(name) + "\n");
    for (int round = 0; round < 2; ++round) {
        for (const auto* name : {"one", "two", "three"})
            EXPECT_EQ(*cache.namesIn(dir.path() + "/" + name), Names{name});
    }
}

TEST(HiddenNamesCacheTest, ParsesOneNameALine) {
    EXPECT_EQ(HiddenNamesCache::parse(""), Names{});
    EXPECT_EQ(HiddenNamesCache::parse("a\n\nb c\r\n d\nlast"), (Names{"a", "b c", " d", "last"}));
}

}  // namespace
}  // namespace KorvaneFinderSync
