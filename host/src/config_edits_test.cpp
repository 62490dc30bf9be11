// SPDX-License-Identifier: MIT
// Many writers of the configuration at once, as separate programs: every change must land.
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <set>
#include <string>
#include <vector>

#include "host/shared_state/shared_files.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneHost {
namespace {

using FinderMenuKit::Testing::TemporaryDirectory;

constexpr int kWriters = 20;
constexpr int kRounds = 3;

GPid startHost(const std::vector<std::string>& arguments, const std::string& home) {
    std::vector<std::string> owned{KV_HOST_PATH};
    owned.insert(owned.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& argument : owned)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // No bus: there is no running extension to tell, and the command must not need one.
    std::string homeVariable = "HOME=" + home;
    char* envp[] = {homeVariable.data(),
                    const_cast<char*>("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus"),
                    nullptr};
    GPid pid = 0;
    EXPECT_TRUE(g_spawn_async(nullptr, argv.data(), envp, G_SPAWN_DO_NOT_REAP_CHILD, nullptr,
                              nullptr, &pid, nullptr));
    return pid;
}

int exitStatus(GPid pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    g_spawn_close_pid(pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ConfigEdits, TwentyConcurrentAddDirLeaveTwentyFoldersEveryRun) {
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TemporaryDirectory temp;
        const std::string home = temp.makeDirectory("home");
        // The first change finds no file yet, the hardest start: every writer may create it.
        std::vector<GPid> writers;
        for (int i = 0; i < kWriters; ++i) {
            writers.push_back(
                startHost({"config", "add-dir", temp / ("folder" + std::to_string(i))}, home));
        }
        for (GPid pid : writers)
            EXPECT_EQ(exitStatus(pid), 0);
        const ConfigOutcome outcome = loadConfig(sharedDirectoryOf(home + "/.local/share/korvane"));
        ASSERT_TRUE(outcome && outcome->config) << outcome.status().reason();
        std::set<std::string> added;
        for (const auto& directory : outcome->config->directories) {
            if (directory.path.starts_with(temp / "folder"))
                added.insert(directory.path);
        }
        EXPECT_EQ(added.size(), static_cast<std::size_t>(kWriters));
    }
}

}  // namespace
}  // namespace KorvaneHost
