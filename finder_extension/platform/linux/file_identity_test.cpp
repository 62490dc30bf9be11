// SPDX-License-Identifier: MIT
// A file's identity on Linux tells the versions of the shared files apart without reading them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "finder_extension/platform/linux/linux_file_system.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneFinderSync {
namespace {

TEST(FileIdentityTest, ReplacingRewritingOrDeletingAFileChangesItsIdentityLookingDoesNot) {
    FinderMenuKit::Testing::TemporaryDirectory dir;
    LinuxFileSystem files;
    const auto path = dir.write("finder-menu.key", "first key");
    const auto first = files.fileIdentity(path);
    ASSERT_TRUE(first);
    ASSERT_TRUE(files.readFile(path));
    EXPECT_EQ(files.fileIdentity(path), first) << "reading changes nothing";

    // Replaced as the host writes: a new file renamed over the old one.
    const auto replacement = dir.write("finder-menu.key.new", "other key");
    ASSERT_EQ(std::rename(replacement.c_str(), path.c_str()), 0);
    const auto replaced = files.fileIdentity(path);
    ASSERT_TRUE(replaced);
    EXPECT_NE(replaced, first);

    // Rewritten in place with another length.
    std::ofstream(path, std::ios::trunc) << "a longer key than before";
    const auto rewritten = files.fileIdentity(path);
    ASSERT_TRUE(rewritten);
    EXPECT_NE(rewritten, replaced);
    EXPECT_EQ(rewritten->inode, replaced->inode);

    ASSERT_EQ(std::remove(path.c_str()), 0);
    EXPECT_EQ(files.fileIdentity(path), std::nullopt);
}

}  // namespace
}  // namespace KorvaneFinderSync
