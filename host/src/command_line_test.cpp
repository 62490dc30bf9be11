// SPDX-License-Identifier: MIT
// The program's own options, on the built program: answered on standard output with exit 0,
// before any bus or home folder is looked for.
#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KorvaneHost {
namespace {

// Runs the built program as a child process with a bare environment and collects its exit status
// and both output streams. The tests then check which stream was used as well as the status: help
// and version leave standard error empty, while usage errors leave standard output empty. A status
// of -1 means that the program did not start or did not exit normally.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

ProgramRun runHost(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::string program = KV_HOST_PATH;
    argv.push_back(program.data());
    // The argument array needs writable pointers, so the strings are copied here and the copy is
    // not changed once pointers into it have been taken.
    std::vector<std::string> owned = arguments;
    for (auto& argument : owned)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // No bus and no home: the options must not need them.
    char* envp[] = {const_cast<char*>("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus"),
                    const_cast<char*>("HOME=/nonexistent"), nullptr};
    gchar* out = nullptr;
    gchar* err = nullptr;
    gint wait = 0;
    ProgramRun run;
    // With the default flags the program is run from the path given, without a search on PATH, and
    // `envp` replaces the inherited environment entirely.
    if (g_spawn_sync(nullptr, argv.data(), envp, G_SPAWN_DEFAULT, nullptr, nullptr, &out, &err,
                     &wait, nullptr)) {
        run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
        run.out = out != nullptr ? out : "";
        run.err = err != nullptr ? err : "";
    }
    g_free(out);
    g_free(err);
    return run;
}

TEST(HostCommandLine, HelpAndVersionAnswerOnStandardOutput) {
    for (const std::string help : {"--help", "-h"}) {
        const ProgramRun run = runHost({help});
        EXPECT_EQ(run.status, 0) << help << ": " << run.err;
        EXPECT_EQ(run.out.rfind("usage: korvane-host serve\n", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("--version"), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
    const ProgramRun version = runHost({"--version"});
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, "korvane-host " KV_EXPECTED_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

TEST(HostCommandLine, NoCommandOrAnUnknownOneIsAUsageError) {
    // The wrong words are near misses, a longer option and one without its dashes, so matching by
    // prefix or by bare name would show up here.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"--versions"}, {"version"}}) {
        const ProgramRun run = runHost(arguments);
        EXPECT_EQ(run.status, 2) << (arguments.empty() ? "(none)" : arguments[0]);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("usage: korvane-host"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace KorvaneHost
