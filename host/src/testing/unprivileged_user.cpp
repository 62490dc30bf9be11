// SPDX-License-Identifier: MIT
#include "host/src/testing/unprivileged_user.h"

#include <ftw.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace KorvaneHost::Testing {
namespace {

// The exit status of a child that could not become nobody.
constexpr int kCannotBecomeNobody = 125;

int handToNobody(const char* path, const struct stat*, int, struct FTW*) {
    return ::lchown(path, kUnprivilegedID, kUnprivilegedID) == 0 ? 0 : 1;
}

}  // namespace

bool becomeUnprivilegedUser(const std::string& tree) {
    if (::geteuid() != 0) {
        return true;
    }
    // FTW_PHYS: links are handed over themselves, never what they point to.
    if (::nftw(tree.c_str(), handToNobody, 16, FTW_PHYS) != 0 || ::setgroups(0, nullptr) != 0 ||
        ::setresgid(kUnprivilegedID, kUnprivilegedID, kUnprivilegedID) != 0 ||
        ::setresuid(kUnprivilegedID, kUnprivilegedID, kUnprivilegedID) != 0) {
        return false;
    }
    // The folders above the tree must let nobody in, or every removal fails for that alone.
    return ::access(tree.c_str(), R_OK | W_OK | X_OK) == 0;
}

bool asUnprivilegedUser(const std::string& tree, const std::function<void()>& body) {
    if (::geteuid() != 0) {
        body();
        return true;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        int status = kCannotBecomeNobody;
        if (becomeUnprivilegedUser(tree)) {
            body();
            status = ::testing::Test::HasFailure() ? 1 : 0;
        }
        std::fflush(nullptr);
        ::_exit(status);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            ADD_FAILURE() << "lost the child that ran the test as nobody";
            return true;
        }
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotBecomeNobody) {
        return false;
    }
    const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    EXPECT_TRUE(passed) << "the test failed as user " << kUnprivilegedID
                        << " (its failures are shown above)";
    return true;
}

}  // namespace KorvaneHost::Testing
