// SPDX-License-Identifier: MIT
#include "bench/support/host_on_private_bus.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "linux/dbus_distributed_center.h"
#include "linux/glib_handles.h"
#include "linux/testing/private_session_bus.h"
#include "menu_kit/messaging/finder_menu_contract.h"

// Starts the host as a child process on a private session bus and keeps it running for the
// object's lifetime; apart from that, runs a program to its end with its output discarded. The
// constructor sets the environment and writes the configuration before it spawns the host, and
// subscribes to the announcement before that too, so that it cannot come unheard. It returns only
// once the host has announced itself, and throws otherwise.
extern char** environ;

namespace KorvaneBench {
namespace {

namespace Contract = FinderMenuKit::FinderMenuContract;

}  // namespace

// dir_ is declared before work_, so the temporary folder exists by the time the work folder is
// made in it.
HostOnPrivateBus::HostOnPrivateBus(const std::optional<std::string>& configText)
    : work_(dir_.makeDirectory("work")) {
    // The variables set below change the whole process and are not put back. The spawn passes no
    // environment of its own, so the host inherits them.
    KorvaneLinux::Testing::PrivateSessionBus::shared();
    ::setenv("KORVANE_HOME", (dir_ / "korvane").c_str(), 1);
    ::setenv("HOME", dir_.makeDirectory("home").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    ::setenv("GSETTINGS_BACKEND", "memory", 1);
    if (configText) {
        // The host makes the folders private itself when it starts.
        std::filesystem::create_directories(sharedDirectory());
        const std::string file = sharedDirectory() + std::string(Contract::configFileName);
        // The stream is a temporary: the file is flushed and closed at the end of this statement,
        // before the host starts.
        std::ofstream(file, std::ios::binary) << *configText;
        ::chmod(file.c_str(), 0600);
    }

    // Ready once it has announced itself, which it does once it listens for requests: its bus
    // name alone comes earlier, when a click could still be missed.
    GMainContext* context = g_main_context_new();
    GDBusConnection* bus = KorvaneLinux::Testing::PrivateSessionBus::shared().connect();
    bool announced = false;
    auto center = std::make_unique<KorvaneLinux::DBusDistributedCenter>(bus, context);
    center->addObserver(Contract::eventNotificationName,
                        [&announced](const std::optional<std::string>& object) {
                            announced = announced || object.has_value();
                        });
    // The subscription is in place once the bus has answered a call made after it.
    const KorvaneLinux::GLibHandles::Variant id(g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId",
        nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr));

    const std::string log = dir_ / "host.log";
    std::vector<std::string> args = {KV_HOST_PATH, "serve"};
    std::vector<gchar*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    GError* failure = nullptr;
    // GLib must leave the child unreaped, because the destructor waits for this pid itself.
    // Standard output and error share the one log descriptor.
    const gboolean started =
        g_spawn_async_with_fds(nullptr, argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr,
                               nullptr, &pid_, -1, err, err, &failure);
    ::close(err);
    if (!started) {
        const KorvaneLinux::GLibHandles::Error error(failure);
        throw std::runtime_error(std::string("cannot start the host: ") + error->message);
    }

    const bool ready = KorvaneLinux::Testing::iterateUntil(
        context, [&] { return announced; }, 10000);
    // The center goes first: it was built on the bus and the context, and its handler refers to
    // the local flag.
    center.reset();
    g_object_unref(bus);
    g_main_context_unref(context);
    if (!ready)
        throw std::runtime_error("the host did not come up; see " + log);
}

// Waits, without a time limit, for the host to exit; dir_ is destroyed after this body and so
// outlives the host.
HostOnPrivateBus::~HostOnPrivateBus() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    g_spawn_close_pid(pid_);
}

std::string HostOnPrivateBus::sharedDirectory() const {
    return Contract::hostSharedDirectory(dir_ / "korvane");
}

// argv must not be empty, and its first entry must be a path: posix_spawn does not search PATH.
bool runQuietly(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return false;
    int status = 0;
    // An exit status of 1, a death by signal and a failed wait all give false.
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace KorvaneBench
