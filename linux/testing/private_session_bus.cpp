// SPDX-License-Identifier: MIT
#include "linux/testing/private_session_bus.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "linux/glib_handles.h"
#include "menu_kit/testing/file_text.h"

namespace KorvaneLinux::Testing {

// Runs a dbus-daemon as a child process and connects tests to it. The constructor writes a
// temporary configuration, spawns the daemon and reads the address it prints; connect() opens
// connections to that address, and stop() ends the daemon and removes the file. shared() keeps one
// such bus on the heap, exports its address and deletes it from an exit handler. iterateUntil()
// runs a main context while a test waits for a condition.
PrivateSessionBus& PrivateSessionBus::shared() {
    static PrivateSessionBus* bus = [] {
        auto* started = new PrivateSessionBus();
        setenv("DBUS_SESSION_BUS_ADDRESS", started->address().c_str(), 1);
        std::atexit([] { delete bus; });
        return started;
    }();
    return *bus;
}

namespace {

constexpr const char* kConfig =
    "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
    "<busconfig>\n"
    "  <type>session</type>\n"
    "  <listen>unix:tmpdir=/tmp</listen>\n"
    "  <auth>EXTERNAL</auth>\n"
    "  <policy context=\"default\">\n"
    "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
    "    <allow eavesdrop=\"true\"/>\n"
    "    <allow own=\"*\"/>\n"
    "  </policy>\n"
    "</busconfig>\n";

// The daemon goes with the test process however that ends.
void endWithParent(gpointer) {
    // Runs in the child between fork and exec; the setting stays in force across the exec.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
}

}  // namespace

PrivateSessionBus::PrivateSessionBus() {
    configPath_ = (std::filesystem::temp_directory_path() / "korvane-bus-XXXXXX.conf").string();
    // The 5 is the length of ".conf", which mkstemps() leaves alone while it replaces the X's in
    // place.
    const int fd = mkstemps(configPath_.data(), 5);
    if (fd < 0)
        throw std::runtime_error("cannot write a bus configuration");
    close(fd);
    FinderMenuKit::Testing::writeText(configPath_, kConfig);
    const std::string configArgument = "--config-file=" + configPath_;
    // --nofork keeps the daemon the direct child, so its pid is the one to signal and wait for;
    // descriptor 1 is the pipe read below.
    const char* argv[] = {"dbus-daemon", configArgument.c_str(), "--nofork", "--print-address=1",
                          nullptr};
    GError* failure = nullptr;
    GPid pid = 0;
    int out = -1;
    // G_SPAWN_DO_NOT_REAP_CHILD leaves the child for the waitpid() in stop().
    if (!g_spawn_async_with_pipes(
            nullptr, const_cast<char**>(argv), nullptr,
            static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                     G_SPAWN_STDERR_TO_DEV_NULL),
            endWithParent, nullptr, &pid, nullptr, &out, nullptr, &failure)) {
        GLibHandles::Error error(failure);
        // The destructor does not run when a constructor throws, so the file is removed here, and
        // stop() is called below for the same reason.
        unlink(configPath_.c_str());
        throw std::runtime_error(std::string("dbus-daemon did not start: ") + error->message);
    }
    pid_ = pid;
    std::string line;
    char c = 0;
    // Blocks until the daemon has printed its line. If it exits first, read() meets the end of the
    // pipe and the address stays empty.
    while (read(out, &c, 1) == 1 && c != '\n')
        line.push_back(c);
    close(out);
    address_ = line;
    if (address_.empty()) {
        stop();
        throw std::runtime_error("dbus-daemon printed no address");
    }
}

PrivateSessionBus::~PrivateSessionBus() {
    stop();
}

void PrivateSessionBus::stop() {
    // The check matters because kill() with pid 0 would signal the caller's whole process group.
    // Waiting reaps the child, and the reset keeps a second call from signalling a pid that may
    // since belong to another process.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    unlink(configPath_.c_str());
}

GDBusConnection* PrivateSessionBus::connect() const {
    GError* failure = nullptr;
    // The message bus flag makes GIO say Hello to the daemon, which gives the connection a unique
    // name of its own.
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &failure);
    if (connection == nullptr) {
        GLibHandles::Error error(failure);
        throw std::runtime_error(std::string("no connection to the test bus: ") + error->message);
    }
    return connection;
}

bool iterateUntil(GMainContext* context, const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is tested before the deadline, so one that already holds gives true even with
    // a timeout of 0.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // A short wake-up source keeps the wait bounded when nothing arrives.
        GSource* tick = g_timeout_source_new(20);
        g_source_set_callback(
            tick, [](gpointer) { return G_SOURCE_REMOVE; }, nullptr, nullptr);
        g_source_attach(tick, context);
        g_main_context_iteration(context, TRUE);
        // The iteration may have dispatched another source and left the tick attached; destroying
        // it keeps ticks from piling up in the context.
        g_source_destroy(tick);
        g_source_unref(tick);
    }
    return true;
}

}  // namespace KorvaneLinux::Testing
