// SPDX-License-Identifier: MIT
#include "host/src/launch_watch.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "host/src/gio_desktop.h"
#include "linux/glib_handles.h"

namespace KorvaneHost {
namespace {

// Enough for the line that says why; older text is let go.
constexpr std::size_t kKeptOutput = 1024;

struct Watch {
    Desktop::LaunchSettled settled;
    std::size_t running = 0;
    KorvaneLinux::FileDescriptor output;  // the host's end, non-blocking
    bool outputEnded = false;             // every writer has closed the pipe
    std::string said;                     // the end of what was written while watched

    void decide(KorvaneLinux::Status status) {
        if (settled) {
            std::exchange(settled, nullptr)(std::move(status));
        }
    }

    // Takes in what is waiting in the pipe; false once every writer has closed it.
    bool readOutput() {
        char buffer[4096];
        while (output.valid() && !outputEnded) {
            const ssize_t count = ::read(output.get(), buffer, sizeof buffer);
            if (count > 0) {
                passOn(buffer, static_cast<std::size_t>(count));
            } else if (count < 0 && errno == EINTR) {
                continue;
            } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                return true;
            } else {
                // Closed when the watch goes: the source that polls it may still be attached.
                outputEnded = true;
            }
        }
        return false;
    }

    void passOn(const char* text, std::size_t size) {
        for (std::size_t done = 0; done < size;) {
            const ssize_t written = ::write(STDERR_FILENO, text + done, size - done);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                break;
            }
            done += static_cast<std::size_t>(written);
        }
        if (settled) {
            said.append(text, size);
            if (said.size() > kKeptOutput) {
                said.erase(0, said.size() - kKeptOutput);
            }
        }
    }

    // The last line written, the one that says why a program gave up.
    std::string lastLine() const {
        std::string text = said;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
            text.pop_back();
        const auto newline = text.find_last_of('\n');
        return newline == std::string::npos ? text : text.substr(newline + 1);
    }
};
using SharedWatch = std::shared_ptr<Watch>;

std::string takeMessage(GError* error) {
    KorvaneLinux::GLibHandles::Error owned(error);
    return owned ? owned->message : "unknown error";
}

void attach(GSource* source, GSourceFunc callback, const SharedWatch& watch) {
    g_source_set_callback(source, callback, new SharedWatch(watch),
                          [](gpointer data) { delete static_cast<SharedWatch*>(data); });
    g_source_attach(source, g_main_context_default());
    g_source_unref(source);
}

void childExited(GPid pid, gint status, gpointer data) {
    g_spawn_close_pid(pid);
    Watch& watch = **static_cast<SharedWatch*>(data);
    // What it wrote before it ended is in the pipe by now.
    watch.readOutput();
    GError* failure = nullptr;
    if (!g_spawn_check_wait_status(status, &failure)) {
        const std::string why = takeMessage(failure);
        const std::string said = watch.lastLine();
        watch.decide(KorvaneLinux::Status::failure("it ended at once: " +
                                                   (said.empty() ? why : said + " (" + why + ")")));
    } else if (--watch.running == 0) {
        const std::string said = watch.lastLine();
        watch.decide(said.empty() ? KorvaneLinux::Status::success()
                                  : KorvaneLinux::Status::failure("it ended at once: " + said));
    }
}

gboolean outputArrived(gint, GIOCondition, gpointer data) {
    return (*static_cast<SharedWatch*>(data))->readOutput() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

gboolean gracePassed(gpointer data) {
    (*static_cast<SharedWatch*>(data))->decide(KorvaneLinux::Status::success());
    return G_SOURCE_REMOVE;
}

}  // namespace

LaunchErrorOutput::LaunchErrorOutput() {
    int ends[2] = {-1, -1};
    if (g_unix_open_pipe(ends, FD_CLOEXEC, nullptr)) {
        hostEnd_.reset(ends[0]);
        programEnd_.reset(ends[1]);
        if (!g_unix_set_fd_nonblocking(hostEnd_.get(), TRUE, nullptr) ||
            !g_unix_set_fd_nonblocking(programEnd_.get(), TRUE, nullptr)) {
            hostEnd_.reset();
            programEnd_.reset();
        }
    }
}

void LaunchErrorOutput::keepReaderInChild(int reader) {
    // dup() leaves out the close-on-exec flag, so the copy outlives the exec.
    if (reader >= 0) {
        const int kept = ::dup(reader);
        (void)kept;
    }
}

void watchLaunch(const std::vector<GPid>& children, LaunchErrorOutput output,
                 Desktop::LaunchSettled settled) {
    auto watch = std::make_shared<Watch>();
    watch->settled = std::move(settled);
    watch->running = children.size();
    // Only the programs write now: the pipe ends when the last of them closes it.
    output.programEnd_.reset();
    watch->output = std::move(output.hostEnd_);
    if (children.empty()) {
        // Started over D-Bus: the bus has it, and nothing here can tell more.
        watch->decide(KorvaneLinux::Status::success());
        return;
    }
    if (watch->output.valid()) {
        attach(g_unix_fd_source_new(watch->output.get(),
                                    static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR)),
               G_SOURCE_FUNC(outputArrived), watch);
    }
    for (GPid child : children) {
        attach(g_child_watch_source_new(child), G_SOURCE_FUNC(childExited), watch);
    }
    attach(g_timeout_source_new(GioDesktop::kLaunchGraceMs), gracePassed, watch);
}

}  // namespace KorvaneHost
