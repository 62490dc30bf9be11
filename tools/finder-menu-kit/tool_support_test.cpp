// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "tools/finder-menu-kit/testing/tool_run.h"
#include "tools/finder-menu-kit/tool_support.h"

namespace FinderMenuKitTool {
namespace {

using Testing::run;
using Testing::ToolRun;

// Runs the tool in-process and checks the answers runTool gives before any command is called. Help
// and version must exit with kExitOK and leave the error stream empty, while usage errors must
// leave standard output empty, so a script can tell them apart by stream as well as by status.
TEST(ToolCommandLine, HelpAndVersionAnswerOnStandardOutput) {
    for (const Args& args : {Args{"--help"}, Args{"-h"}, Args{"help"}}) {
        const ToolRun result = run(args);
        EXPECT_EQ(result.status, kExitOK) << args[0];
        EXPECT_EQ(result.out.rfind("usage: finder-menu-kit COMMAND", 0), 0u) << result.out;
        EXPECT_NE(result.out.find("--version"), std::string::npos) << result.out;
        EXPECT_EQ(result.err, "");
    }
    const ToolRun version = run({"--version"});
    EXPECT_EQ(version.status, kExitOK);
    EXPECT_EQ(version.out, "finder-menu-kit " KV_EXPECTED_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

TEST(ToolCommandLine, NoCommandOrAnUnknownOneIsAUsageError) {
    // The near misses show that words must match exactly: neither a longer "--versions" nor a bare
    // "version" is taken for "--version".
    for (const Args& args : {Args{}, Args{"--versions"}, Args{"version"}}) {
        const ToolRun result = run(args);
        EXPECT_EQ(result.status, kExitUsage);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind("finder-menu-kit: ", 0), 0u) << result.err;
    }
}

}  // namespace
}  // namespace FinderMenuKitTool
