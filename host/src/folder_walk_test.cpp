// SPDX-License-Identifier: MIT
#include "host/src/folder_walk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneHost {
namespace {

using FinderMenuKit::Testing::TemporaryDirectory;
using FolderWalk::Walk;

struct Identity {
    dev_t device;
    ino_t inode;
    bool operator==(const Identity&) const = default;
};

Identity identityOf(int fd) {
    struct stat info {};
    EXPECT_EQ(::fstat(fd, &info), 0);
    return {info.st_dev, info.st_ino};
}

Identity identityAt(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return {info.st_dev, info.st_ino};
}

// The temporary folder as the walk sees it, should the system's own be reached through a link.
std::string realPathOf(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    std::string result = real != nullptr ? real : path;
    std::free(real);
    return result;
}

// The kernel's walk and the walk one component at a time must refuse the same links, so a machine
// without openat2 is as safe as one with it.
TEST(FolderWalkTest, NeitherWalkFollowsALinkOnTheWay) {
    TemporaryDirectory tree;
    tree.makeDirectory("real/sub");
    const std::string base = realPathOf(tree.path());
    auto temp = [&base](const std::string& relative) { return base + "/" + relative; };
    ASSERT_EQ(::symlink(temp("real").c_str(), temp("link").c_str()), 0);
    ASSERT_EQ(::symlink("real/sub", temp("relative-link").c_str()), 0);
    for (Walk walk : {Walk::automatic, Walk::componentByComponent}) {
        SCOPED_TRACE(walk == Walk::automatic ? "automatic" : "component by component");
        auto opened = FolderWalk::openWithoutLinks(temp("real/sub"), walk);
        ASSERT_TRUE(opened.valid());
        EXPECT_EQ(identityOf(opened.get()), identityAt(temp("real/sub")));
        EXPECT_TRUE(FolderWalk::openWithoutLinks(temp("real/./sub/"), walk).valid());

        for (const std::string& path : {temp("link/sub"), temp("link"), temp("relative-link"),
                                        std::string("/proc/self/cwd")}) {
            errno = 0;
            EXPECT_FALSE(FolderWalk::openWithoutLinks(path, walk).valid()) << path;
            EXPECT_EQ(errno, ELOOP) << path;
        }
        EXPECT_FALSE(FolderWalk::openWithoutLinks("relative/sub", walk).valid());
    }
}

TEST(FolderWalkTest, TheResolvedFolderIsOpenedWhereTheLinksLeadNow) {
    TemporaryDirectory temp;
    temp.makeDirectory("real/sub");
    ASSERT_EQ(::symlink((temp / "real").c_str(), (temp / "link").c_str()), 0);
    for (Walk walk : {Walk::automatic, Walk::componentByComponent}) {
        auto opened = FolderWalk::openResolved(temp / "link/sub/../sub", walk);
        ASSERT_TRUE(opened.fd.valid()) << opened.error;
        EXPECT_EQ(identityOf(opened.fd.get()), identityAt(temp / "real/sub"));
        EXPECT_EQ(opened.resolvedPath, realPathOf(temp / "real/sub"));
    }
    auto missing = FolderWalk::openResolved(temp / "missing");
    EXPECT_FALSE(missing.fd.valid());
    EXPECT_EQ(missing.error, ENOENT);
    // Relative to wherever the host runs is nowhere the user pointed at.
    EXPECT_EQ(FolderWalk::openResolved("real").error, EINVAL);
}

}  // namespace
}  // namespace KorvaneHost
