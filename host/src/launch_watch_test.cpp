// SPDX-License-Identifier: MIT
#include "host/src/launch_watch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "host/src/testing/file_facts.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneHost {
namespace {

using FinderMenuKit::Testing::TemporaryDirectory;

// The host ends while a program it started runs on and keeps writing warnings, well past what
// a pipe holds by default: the program is neither killed nor stopped.
TEST(LaunchErrorOutputTest, AProgramOutlivesTheHostWithoutBeingKilledOrBlocked) {
    TemporaryDirectory temp;
    const std::string marker = temp.path() + "/went on";
    int hostGone[2];
    ASSERT_EQ(::pipe2(hostGone, O_CLOEXEC), 0);
    pid_t child = -1;
    {
        LaunchErrorOutput output;
        ASSERT_GE(output.programEnd(), 0);
        ASSERT_GE(::fcntl(output.programEnd(), F_GETPIPE_SZ), 20000 * 8);
        child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            LaunchErrorOutput::keepReaderInChild(output.readerForChild());
            ::dup2(hostGone[0], STDIN_FILENO);
            ::close(hostGone[1]);
            ::dup2(output.programEnd(), STDERR_FILENO);
            // Waits until the host has gone, then writes 20,000 warnings.
            ::execl("/bin/sh", "sh", "-c",
                    "read -r nothing; i=0; while [ $i -lt 20000 ]; do echo warning >&2; "
                    "i=$((i+1)); done; : > \"$0\"",
                    marker.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ::close(hostGone[0]);
    ::close(hostGone[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_TRUE(Testing::exists(marker));
}

}  // namespace
}  // namespace KorvaneHost
