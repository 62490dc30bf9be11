// SPDX-License-Identifier: MIT
#include "host/src/checked_removal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "host/src/testing/file_facts.h"
#include "host/src/testing/unprivileged_user.h"
#include "menu_kit/testing/file_text.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneHost {
namespace {

using FinderMenuKit::Testing::readText;
using FinderMenuKit::Testing::TemporaryDirectory;
using Testing::exists;

// Someone who may write to a shared folder above the item swaps a folder for a link after the
// host has checked the item: the removal must go on with what was checked, and so leave the
// home folder whole, however the path reads by then.
TEST(CheckedRemovalTest, ALinkSwappedInAfterTheCheckLeadsNowhere) {
    struct Swap {
        const char* what;
        std::function<void(const TemporaryDirectory&)> make;
        const char* checkedNowAt;  // where the decoy that was checked stands after the swap
    };
    const std::vector<Swap> swaps = {
        {"the shared folder above the item becomes a link to the home's folder",
         [](const TemporaryDirectory& temp) {
             // After the rename, shared/dir points at the temporary root, so the path
             // shared/dir/home now reads as the home folder itself. The decoy that was checked
             // stands at shared/old/home.
             ASSERT_EQ(std::rename((temp / "shared/dir").c_str(), (temp / "shared/old").c_str()),
                       0);
             ASSERT_EQ(::symlink(temp.path().c_str(), (temp / "shared/dir").c_str()), 0);
         },
         "shared/old/home"},
        {"the item itself becomes a link to the home",
         [](const TemporaryDirectory& temp) {
             // Here the folders above stay as they were and only the last name changes:
             // shared/dir/home becomes a link to the home, and the checked decoy moves beside it.
             ASSERT_EQ(std::rename((temp / "shared/dir/home").c_str(),
                                   (temp / "shared/dir/checked").c_str()),
                       0);
             ASSERT_EQ(::symlink((temp / "home").c_str(), (temp / "shared/dir/home").c_str()), 0);
         },
         "shared/dir/checked"},
    };
    for (const Swap& swap : swaps) {
        SCOPED_TRACE(swap.what);
        // Each swap rearranges the tree, so each one starts from a new directory.
        TemporaryDirectory temp;
        temp.write("home/Projects/thesis.tex", "precious");
        temp.write("shared/dir/home/decoy.txt", "bait");
        // The body runs as an ordinary user; the result is false when that switch cannot be made,
        // and the test is then skipped rather than passed.
        const bool ran = Testing::asUnprivilegedUser(temp.path(), [&] {
            const auto landmarks = LinuxDeleteProtection::landmarksOf(
                protectedFoldersOf(temp / "home", noEnvironment));
            // Counting the calls proves that the swap took place. Without it, the test could pass
            // with the tree never rearranged.
            int calls = 0;
            const auto outcome = CheckedRemoval::remove(
                temp / "shared/dir/home", landmarks, [&](const std::string& path) {
                    ++calls;
                    EXPECT_EQ(path, temp / "shared/dir/home");
                    swap.make(temp);
                });
            EXPECT_EQ(calls, 1);
            // The check saw the decoy, which is not protected, so the swap that follows it must
            // not turn into a refusal.
            EXPECT_FALSE(outcome.refusal);
            EXPECT_EQ(readText(temp / "home/Projects/thesis.tex"), "precious");
            // The slash binds before the plus, so this is the swapped location with the file name
            // appended, such as shared/old/home/decoy.txt.
            EXPECT_FALSE(exists(temp / swap.checkedNowAt + "/decoy.txt"))
                << "the folder that was checked is the one emptied";
        });
        if (!ran) {
            GTEST_SKIP() << "the superuser cannot become an ordinary user here";
        }
    }
}

TEST(CheckedRemovalTest, WhatIsProtectedIsNeitherHandedToTheHookNorTouched) {
    TemporaryDirectory temp;
    temp.write("home/Documents/letter.txt", "precious");
    const bool ran = Testing::asUnprivilegedUser(temp.path(), [&] {
        const auto landmarks =
            LinuxDeleteProtection::landmarksOf(protectedFoldersOf(temp / "home", noEnvironment));
        // The hook stands between the check and the removal, so reaching it at all means that the
        // refusal came too late.
        const auto outcome = CheckedRemoval::remove(
            temp / "home/Documents", landmarks,
            [](const std::string& path) { ADD_FAILURE() << "went on to remove " << path; });
        // The item is a folder inside the home, not the home itself, and is still refused with the
        // home's reason.
        EXPECT_EQ(outcome.refusal, LinuxDeleteProtection::Reason::homeDirectory);
        EXPECT_TRUE(outcome.failures.empty());
        EXPECT_EQ(readText(temp / "home/Documents/letter.txt"), "precious");
    });
    if (!ran) {
        GTEST_SKIP() << "the superuser cannot become an ordinary user here";
    }
}

}  // namespace
}  // namespace KorvaneHost
