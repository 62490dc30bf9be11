// SPDX-License-Identifier: MIT
#include "finder_extension/terminal/testing/terminal_run.h"

#include <glib.h>
#include <signal.h>
#include <sys/wait.h>

#include <stdexcept>

namespace KorvaneFinderSync::Testing {
namespace {

struct Spawn {
    std::vector<char*> argv;
    char** envp = nullptr;

    Spawn(const std::vector<std::string>& arguments,
          const std::map<std::string, std::optional<std::string>>& environment) {
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        envp = g_get_environ();
        for (const auto& [name, value] : environment)
            envp = value ? g_environ_setenv(envp, name.c_str(), value->c_str(), TRUE)
                         : g_environ_unsetenv(envp, name.c_str());
    }
    ~Spawn() { g_strfreev(envp); }
};

}  // namespace

ProgramRun runProgram(const std::vector<std::string>& argv,
                      const std::map<std::string, std::optional<std::string>>& environment) {
    Spawn spawn(argv, environment);
    gchar* out = nullptr;
    gchar* err = nullptr;
    int status = 0;
    GError* error = nullptr;
    if (!g_spawn_sync(nullptr, spawn.argv.data(), spawn.envp, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                      &out, &err, &status, &error)) {
        const std::string message = error->message;
        g_error_free(error);
        throw std::runtime_error("cannot run " + argv[0] + ": " + message);
    }
    ProgramRun run;
    run.out = out;
    run.err = err;
    g_free(out);
    g_free(err);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

RunningProgram::RunningProgram(
    const std::vector<std::string>& argv,
    const std::map<std::string, std::optional<std::string>>& environment) {
    Spawn spawn(argv, environment);
    GPid pid = 0;
    GError* error = nullptr;
    if (!g_spawn_async(nullptr, spawn.argv.data(), spawn.envp, G_SPAWN_DO_NOT_REAP_CHILD, nullptr,
                       nullptr, &pid, &error)) {
        const std::string message = error->message;
        g_error_free(error);
        throw std::runtime_error("cannot start " + argv[0] + ": " + message);
    }
    pid_ = pid;
}

RunningProgram::~RunningProgram() {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

}  // namespace KorvaneFinderSync::Testing
