// SPDX-License-Identifier: MIT
#include "host/src/launch_watch.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "host/src/error_output_tail.h"
#include "host/src/gio_desktop.h"
#include "linux/glib_handles.h"

namespace KorvaneHost {
namespace {

// The most a user may ask of a pipe without privileges, by default.
constexpr int kPipeBytes = 1024 * 1024;
constexpr std::size_t kReadBytes = 64 * 1024;
// A program that writes without pause must not keep the main loop from its other work.
constexpr int kReadsPerTurn = 2 * kPipeBytes / static_cast<int>(kReadBytes);

std::size_t watchedLaunches = 0;  // on the main context only

void writeAll(const char* text, std::size_t size) {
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
}

struct Watch {
    explicit Watch(std::string name) : program(std::move(name)) { ++watchedLaunches; }
    ~Watch() { --watchedLaunches; }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    std::string program;
    Desktop::LaunchSettled settled;
    std::size_t running = 0;
    guint grace = 0;
    KorvaneLinux::FileDescriptor output;  // the host's end, non-blocking
    bool outputEnded = false;             // every writer has closed the pipe
    ErrorOutputTail tail;                 // kept until the launch is settled
    std::size_t forwarded = 0;
    bool forwardedEndsLine = true;
    std::uint64_t leftOut = 0;

    void decide(KorvaneLinux::Status status) {
        if (grace != 0) {
            g_source_remove(std::exchange(grace, 0));
        }
        if (settled) {
            tail = {};
            std::exchange(settled, nullptr)(std::move(status));
        }
    }

    // Takes in what is waiting in the pipe, up to a turn's worth; false once every writer has
    // closed it.
    bool readOutput() {
        static char buffer[kReadBytes];  // the main context's alone
        for (int reads = 0; reads < kReadsPerTurn && output.valid() && !outputEnded;) {
            const ssize_t count = ::read(output.get(), buffer, sizeof buffer);
            if (count > 0) {
                passOn(buffer, static_cast<std::size_t>(count));
                ++reads;
            } else if (count < 0 && errno == EINTR) {
                continue;
            } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                return true;
            } else {
                // Closed when the watch goes: the source that polls it may still be attached.
                outputEnded = true;
                tellLeftOut();
            }
        }
        return output.valid() && !outputEnded;
    }

    void passOn(const char* text, std::size_t size) {
        if (settled) {
            tail.add({text, size});
        }
        const std::size_t forward = std::min(size, kForwardedErrorBytes - forwarded);
        if (forward > 0) {
            writeAll(text, forward);
            forwarded += forward;
            forwardedEndsLine = text[forward - 1] == '\n';
        }
        if (forward < size) {
            if (leftOut == 0) {
                logLine("the error output of " + program + " past " +
                        std::to_string(kForwardedErrorBytes) + " bytes is left out");
            }
            leftOut += size - forward;
        }
    }

    void tellLeftOut() {
        if (leftOut > 0) {
            logLine("left out " + std::to_string(leftOut) + " bytes of the error output of " +
                    program);
        }
    }

    void logLine(const std::string& text) {
        const std::string line =
            (forwardedEndsLine ? "" : "\n") + std::string("korvane-host: ") + text + "\n";
        forwardedEndsLine = true;
        writeAll(line.data(), line.size());
    }
};
using SharedWatch = std::shared_ptr<Watch>;

std::string takeMessage(GError* error) {
    KorvaneLinux::GLibHandles::Error owned(error);
    return owned ? owned->message : "unknown error";
}

guint attach(GSource* source, GSourceFunc callback, const SharedWatch& watch) {
    g_source_set_callback(source, callback, new SharedWatch(watch),
                          [](gpointer data) { delete static_cast<SharedWatch*>(data); });
    const guint id = g_source_attach(source, g_main_context_default());
    g_source_unref(source);
    return id;
}

void childExited(GPid pid, gint status, gpointer data) {
    g_spawn_close_pid(pid);
    Watch& watch = **static_cast<SharedWatch*>(data);
    // What it wrote before it ended is in the pipe by now.
    watch.readOutput();
    GError* failure = nullptr;
    if (!g_spawn_check_wait_status(status, &failure)) {
        const std::string why = takeMessage(failure);
        const std::string said = watch.settled ? watch.tail.lastLine() : "";
        watch.decide(KorvaneLinux::Status::failure("it ended at once: " +
                                                   (said.empty() ? why : said + " (" + why + ")")));
    } else if (--watch.running == 0) {
        // A status of 0 is the program's word that it did what it was asked: what it wrote is
        // a warning, or a second instance's greeting, and it is in the log.
        watch.decide(KorvaneLinux::Status::success());
    }
}

gboolean outputArrived(gint, GIOCondition, gpointer data) {
    return (*static_cast<SharedWatch*>(data))->readOutput() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

gboolean gracePassed(gpointer data) {
    Watch& watch = **static_cast<SharedWatch*>(data);
    watch.grace = 0;
    watch.decide(KorvaneLinux::Status::success());
    return G_SOURCE_REMOVE;
}

}  // namespace

LaunchErrorOutput::LaunchErrorOutput() {
    int ends[2] = {-1, -1};
    if (g_unix_open_pipe(ends, FD_CLOEXEC, nullptr)) {
        hostEnd_.reset(ends[0]);
        programEnd_.reset(ends[1]);
        // Room for a burst, and for what a program writes once the host has gone; the
        // default room does as well where the system refuses more.
        (void)::fcntl(hostEnd_.get(), F_SETPIPE_SZ, kPipeBytes);
        if (!g_unix_set_fd_nonblocking(hostEnd_.get(), TRUE, nullptr)) {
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
                 const std::string& program, Desktop::LaunchSettled settled) {
    auto watch = std::make_shared<Watch>(program);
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
    watch->grace = attach(g_timeout_source_new(GioDesktop::kLaunchGraceMs), gracePassed, watch);
}

std::size_t watchedLaunchCount() {
    return watchedLaunches;
}

}  // namespace KorvaneHost
