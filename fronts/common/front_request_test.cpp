// SPDX-License-Identifier: MIT
#include "fronts/common/front_request.h"

#include <gtest/gtest.h>

#include <string>

namespace KorvaneFinderSync {
namespace {

// With "/" published, the absolute paths used in these tests are covered, so a refusal under this
// root comes from a null path.
const std::vector<std::string> kRoot = {"/"};

TEST(FrontRequest, ItemsMenuActsOnTheFilesInTheFolderTheUserIsLookingAt) {
    FrontRequestBuilder builder(itemsMenuKind, kRoot);
    EXPECT_TRUE(builder.addItem("/home/u/docs/a.txt", false));
    EXPECT_TRUE(builder.addItem("/home/u/docs/sub", true));
    const auto request = std::move(builder).finish();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->kind, itemsMenuKind);
    ASSERT_EQ(request->selection.size(), 2u);
    EXPECT_EQ(request->selection[0].urlText(), "file:///home/u/docs/a.txt");
    // The trailing slash marks a directory and follows from the isDirectory flag passed to
    // addItem; the file above, added with false, has none.
    EXPECT_EQ(request->selection[1].urlText(), "file:///home/u/docs/sub/");
    // Nobody called setFolder: the target is the parent of the first item, "/home/u/docs/a.txt".
    ASSERT_TRUE(request->target);
    EXPECT_EQ(request->target->urlText(), "file:///home/u/docs/");
}

TEST(FrontRequest, BackgroundMenuHasTheFolderAndNoSelection) {
    FrontRequestBuilder builder(containerMenuKind, kRoot);
    EXPECT_TRUE(builder.setFolder("/home/u/新建 文件夹"));
    const auto request = std::move(builder).finish();
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->selection.empty());
    ASSERT_TRUE(request->target);
    EXPECT_EQ(request->target->path(), "/home/u/新建 文件夹");
    EXPECT_TRUE(request->target->hasDirectoryPath());
}

TEST(FrontRequest, OneLocationOutsideTheDirectoriesTakesTheWholeMenuAway) {
    {
        // A file without a local path (trash, a remote share) comes as no path.
        FrontRequestBuilder builder(itemsMenuKind, kRoot);
        EXPECT_TRUE(builder.addItem("/home/u/a.txt", false));
        EXPECT_FALSE(builder.addItem(nullptr, false));
        // This path would pass on its own; it is turned down because the null before it already
        // refused the request.
        EXPECT_FALSE(builder.addItem("/home/u/b.txt", false));
        EXPECT_FALSE(std::move(builder).finish());
    }
    {
        FrontRequestBuilder builder(itemsMenuKind, {"/media/usb"});
        EXPECT_TRUE(builder.addItem("/media/usb/a", false));
        // "/media/usb2/b" begins with the text "/media/usb" but lies in a sibling folder, so
        // coverage has to compare whole path components and not bare prefixes.
        EXPECT_FALSE(builder.addItem("/media/usb2/b", false));
        EXPECT_FALSE(std::move(builder).finish());
    }
    {
        FrontRequestBuilder builder(containerMenuKind, kRoot);
        EXPECT_FALSE(builder.setFolder(nullptr));
        EXPECT_FALSE(std::move(builder).finish());
    }
}

TEST(FrontRequest, NothingToActOnGivesNoRequest) {
    // A temporary is already an rvalue, so finish() can be called on it without std::move.
    EXPECT_FALSE(FrontRequestBuilder(itemsMenuKind, kRoot).finish());
    EXPECT_FALSE(FrontRequestBuilder(containerMenuKind, kRoot).finish());
}

TEST(FrontRequest, KeepsOneItemMoreThanTheCapButChecksThemAll) {
    FrontRequestBuilder builder(itemsMenuKind, {"/data"});
    // The items are f0 to f1499. The first 1001, f0 to f1000, are converted and kept; the other
    // 499 are only checked and counted.
    for (int i = 0; i < 1500; ++i)
        builder.addItem(("/data/f" + std::to_string(i)).c_str(), false);
    // Taken before finish() moves the request out of the builder, so the copy still holds all 1500
    // items and can be given one more.
    FrontRequestBuilder copy = builder;
    const auto request = std::move(builder).finish();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->selection.size(), 1001u);
    EXPECT_EQ(request->selection.back().path(), "/data/f1000");

    // The 1501st item lies outside: it is past the kept ones, and still refuses the menu.
    EXPECT_FALSE(copy.addItem("/elsewhere/x", false));
    EXPECT_FALSE(std::move(copy).finish());
}

TEST(FrontRequest, TheRootHasNoParentToTarget) {
    FrontRequestBuilder builder(itemsMenuKind, kRoot);
    // The selection holds one item, which is enough for an items menu, so finish() returns a
    // request although no target was set.
    builder.addItem("/", true);
    const auto request = std::move(builder).finish();
    ASSERT_TRUE(request);
    EXPECT_FALSE(request->target);
}

}  // namespace
}  // namespace KorvaneFinderSync
