// SPDX-License-Identifier: MIT
#include "host/src/tree_removal.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/src/testing/file_facts.h"
#include "host/src/testing/own_mount_namespace.h"
#include "host/src/testing/unprivileged_user.h"
#include "menu_kit/testing/file_text.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneHost {
namespace {

using FinderMenuKit::Testing::readText;
using FinderMenuKit::Testing::TemporaryDirectory;
using FinderMenuKit::Testing::writeText;
using Testing::exists;

constexpr const char* kNoUnprivilegedUser = "the superuser cannot become an ordinary user here";

// The link targets lie in the same temporary folder and are handed to the ordinary user with it. A
// followed link could therefore really delete keep.txt, and permissions would not hide the
// mistake. One link leads to a file and one, a level deeper, to a folder.
TEST(TreeRemovalTest, RemovesAFolderWithLinksButNotWhatTheyPointTo) {
    TemporaryDirectory temp;
    ::mkdir((temp / "outside").c_str(), 0755);
    writeText(temp / "outside/keep.txt", "precious");
    ::mkdir((temp / "doomed").c_str(), 0755);
    ::mkdir((temp / "doomed/deep").c_str(), 0755);
    writeText(temp / "doomed/deep/file", "x");
    ASSERT_EQ(::symlink((temp / "outside/keep.txt").c_str(), (temp / "doomed/file-link").c_str()),
              0);
    ASSERT_EQ(::symlink((temp / "outside").c_str(), (temp / "doomed/deep/dir-link").c_str()), 0);

    const bool ran = Testing::asUnprivilegedUser(temp.path(), [&] {
        auto failures = TreeRemoval::remove(temp / "doomed");
        EXPECT_TRUE(failures.empty());
        EXPECT_FALSE(exists(temp / "doomed"));
        EXPECT_EQ(readText(temp / "outside/keep.txt"), "precious");
    });
    // The skip stands outside the body because GTEST_SKIP returns from the function it is written
    // in, which inside would be only the lambda.
    if (!ran) {
        GTEST_SKIP() << kNoUnprivilegedUser;
    }
}

TEST(TreeRemovalTest, ASelectedLinkToAFolderIsRemovedItself) {
    TemporaryDirectory temp;
    ::mkdir((temp / "real").c_str(), 0755);
    writeText(temp / "real/inside", "x");
    const bool ran = Testing::asUnprivilegedUser(temp.path(), [&] {
        // With a trailing slash the system resolves the link to the folder it points to, so that
        // spelling is the one likely to reach real/inside.
        for (const std::string& path : {temp / "link/", temp / "link"}) {
            // Each round needs a new link, as the round before removed it; should it still be
            // there, symlink fails and the assertion ends the body.
            ASSERT_EQ(::symlink((temp / "real").c_str(), (temp / "link").c_str()), 0);
            EXPECT_TRUE(TreeRemoval::remove(path).empty()) << path;
            EXPECT_FALSE(exists(temp / "link")) << path;
            EXPECT_TRUE(exists(temp / "real/inside")) << path;
        }
    });
    if (!ran) {
        GTEST_SKIP() << kNoUnprivilegedUser;
    }
}

// A removable drive or a bind mount is another place that merely appears in the tree: removing
// the tree must leave what is mounted there alone, whether it is the item itself or lies inside.
TEST(TreeRemovalTest, NeverEmptiesWhatIsMountedAtTheItemOrInsideIt) {
    TemporaryDirectory temp;
    ::mkdir((temp / "drive").c_str(), 0755);
    ::mkdir((temp / "elsewhere").c_str(), 0755);
    writeText(temp / "elsewhere/keep.txt", "precious");
    ::mkdir((temp / "tree").c_str(), 0755);
    ::mkdir((temp / "tree/bound").c_str(), 0755);
    writeText(temp / "tree/loose", "x");

    const auto outcome = Testing::inOwnMountNamespace([&] {
        // Mounting needs rights that are given up further down, so both mounts come first. The
        // tmpfs has a device number of its own, while the bind mount shares the tree's, so the two
        // exercise different ways of noticing a mount.
        if (::mount("tmpfs", (temp / "drive").c_str(), "tmpfs", 0, "size=1m") != 0 ||
            ::mount((temp / "elsewhere").c_str(), (temp / "tree/bound").c_str(), nullptr, MS_BIND,
                    nullptr) != 0) {
            return Testing::cannotMount;
        }
        // Written after the mount, so the photo lies on the tmpfs and not in the folder it covers.
        writeText(temp / "drive/photo.jpg", "precious");
        // This walks into the mounts as well and hands their files over, so the ordinary user
        // could delete them and only the code under test keeps them.
        if (!Testing::becomeUnprivilegedUser(temp.path())) {
            return Testing::cannotMount;
        }
        // The mounted item itself: a failure must be reported and the photo must still be
        // readable.
        if (TreeRemoval::remove(temp / "drive").empty() ||
            readText(temp / "drive/photo.jpg") != "precious") {
            return 1;
        }
        const auto failures = TreeRemoval::remove(temp / "tree");
        // Exactly one failure is expected although tree stays behind too: it is not empty because
        // of bound, which has already been reported. The loose file beside the mount must be gone.
        if (failures.size() != 1 || failures[0].path != temp / "tree/bound" ||
            readText(temp / "elsewhere/keep.txt") != "precious" || exists(temp / "tree/loose")) {
            return 2;
        }
        return 0;
    });
    if (!outcome) {
        GTEST_SKIP() << "this machine allows no mount namespace of the test's own, or no "
                        "ordinary user in it";
    }
    EXPECT_EQ(*outcome, 0) << "1: the mounted drive was emptied; 2: the bind mount was followed";
}

// Permissions do not stop the superuser, so as the superuser this runs as nobody.
TEST(TreeRemovalTest, ReportsEachFailureAndRemovesTheRest) {
    TemporaryDirectory temp;
    ::mkdir((temp / "tree").c_str(), 0755);
    ::mkdir((temp / "tree/locked").c_str(), 0755);
    writeText(temp / "tree/locked/stuck", "x");
    writeText(temp / "tree/loose", "x");

    const bool ran = Testing::asUnprivilegedUser(temp.path(), [&] {
        ::chmod((temp / "tree/locked").c_str(), 0555);
        // Mode 0555 lets the folder be listed but nothing in it be removed, so stuck fails to go.
        // The mode is set inside the body, where the user running the test owns the folder.
        auto failures = TreeRemoval::remove(temp / "tree");
        ::chmod((temp / "tree/locked").c_str(), 0755);
        // The folder's mode is given back before this line, since a failed ASSERT leaves the body
        // at once and would otherwise leave the folder locked. Both locked and tree remain as
        // well, but only stuck, the cause, is listed.
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].path, temp / "tree/locked/stuck");
        EXPECT_FALSE(exists(temp / "tree/loose"));
        EXPECT_TRUE(exists(temp / "tree/locked/stuck"));
    });
    if (!ran) {
        GTEST_SKIP() << kNoUnprivilegedUser;
    }
}

TEST(TreeRemovalTest, ReportsWhatIsNoItem) {
    TemporaryDirectory temp;
    const bool ran = Testing::asUnprivilegedUser(temp.path(), [&] {
        // None of these may lead to a removal: the root, a path with no fixed starting point, an
        // item that is not there, and the folder above the temporary one. Each must give one
        // failure and not an empty list, which would read as success.
        for (const std::string& path :
             {std::string("/"), std::string("relative"), temp / "missing", temp / ".."}) {
            EXPECT_EQ(TreeRemoval::remove(path).size(), 1u) << path;
        }
        // Had the last path been taken as the parent folder, the temporary folder would have gone
        // with it.
        EXPECT_TRUE(exists(temp.path()));
    });
    if (!ran) {
        GTEST_SKIP() << kNoUnprivilegedUser;
    }
}

}  // namespace
}  // namespace KorvaneHost
