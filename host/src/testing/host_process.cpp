// SPDX-License-Identifier: MIT
#include "host/src/testing/host_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "linux/file_descriptor.h"
#include "linux/glib_handles.h"

namespace KorvaneHost::Testing {

HostProcess::HostProcess(const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env,
                         const std::string& stderrPath, int stdinFd) {
    std::vector<gchar*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<gchar*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<std::string> assignments;
    for (const auto& [name, value] : env) {
        assignments.push_back(name + "=" + value);
    }
    std::vector<gchar*> envp;
    for (const std::string& assignment : assignments) {
        envp.push_back(const_cast<gchar*>(assignment.c_str()));
    }
    envp.push_back(nullptr);
    const KorvaneLinux::FileDescriptor errFd(
        ::open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
    const KorvaneLinux::FileDescriptor nothing(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    GError* failure = nullptr;
    const gboolean started = g_spawn_async_with_fds(
        nullptr, argv.data(), envp.data(), G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid_,
        stdinFd >= 0 ? stdinFd : nothing.get(), -1, errFd.get(), &failure);
    if (!started) {
        const KorvaneLinux::GLibHandles::Error error(failure);
        throw std::runtime_error("cannot start " + args.front() + ": " + error->message);
    }
}

HostProcess::~HostProcess() {
    if (!reaped_) {
        ::kill(pid_, SIGTERM);
        wait();
    }
}

int HostProcess::wait() {
    int status = 0;
    if (::waitpid(pid_, &status, 0) == pid_) {
        reaped_ = true;
        g_spawn_close_pid(pid_);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace KorvaneHost::Testing
