// SPDX-License-Identifier: MIT
#include "host/src/testing/own_mount_namespace.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/src/host_text.h"
#include "linux/file_descriptor.h"

namespace KorvaneHost::Testing {
namespace {

bool writeFile(const char* path, const std::string& text) {
    const KorvaneLinux::FileDescriptor fd(::open(path, O_WRONLY | O_CLOEXEC));
    return fd.valid() &&
           ::write(fd.get(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

bool enterOwnMountNamespace() {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0) {
            return false;
        }
    } else {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
            !writeFile("/proc/self/setgroups", "deny") ||
            !writeFile("/proc/self/uid_map",
                       std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
            !writeFile("/proc/self/gid_map",
                       std::to_string(gid) + " " + std::to_string(gid) + " 1")) {
            return false;
        }
    }
    // Mounts made from here on stay in this namespace.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

}  // namespace

std::optional<int> inOwnMountNamespace(const std::function<int()>& body) {
    // The host finds its catalogue beside its own program, whose path a process reads wrong once
    // it has entered a namespace of its own inside a chroot (the path outside the chroot): found
    // here, the child inherits it, as the host's own process keeps the one it found.
    (void)HostText::catalogue();
    const pid_t child = ::fork();
    if (child < 0) {
        return std::nullopt;
    }
    if (child == 0) {
        ::_exit(enterOwnMountNamespace() ? body() : cannotMount);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    if (!WIFEXITED(status)) {
        return -1;  // the body crashed
    }
    if (WEXITSTATUS(status) == cannotMount) {
        return std::nullopt;
    }
    return WEXITSTATUS(status);
}

}  // namespace KorvaneHost::Testing
