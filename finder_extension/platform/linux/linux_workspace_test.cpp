// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/linux_workspace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "linux/glib_handles.h"
#include "linux/testing/environment_override.h"
#include "linux/testing/private_session_bus.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneFinderSync {
namespace {

using namespace std::chrono_literals;

// Tests LinuxWorkspace with a private session bus and with desktop entries written into a
// temporary XDG data directory. A shell script plays the host and leaves its environment variable
// in a file that the test polls for, while a second bus connection that claims the host's name
// plays a host already running. This identifier must match the entry's file name without
// ".desktop", because openApplication derives from that file name the bus name it asks about.
// Volume events are not exercised.
constexpr std::string_view kHostID = "com.velbrook.korvane";

// A file that cannot be opened gives nullopt and an empty one gives an empty string, so
// waitForFile can tell "not there yet" from "there but empty".
std::optional<std::string> readWhole(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Polls for a file that another process writes.
std::optional<std::string> waitForFile(const std::string& path,
                                       std::chrono::milliseconds timeout = 5s) {
    // The steady clock keeps the limit right even if the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto text = readWhole(path))
            return text;
        std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
}

// The call is synchronous, so the bus has handled the request before the caller goes on to count
// owners. ASSERT_TRUE needs a void function and leaves only this helper, not the test that called
// it.
void claimName(GDBusConnection* connection, std::string_view name) {
    KorvaneLinux::GLibHandles::Variant reply(g_dbus_connection_call_sync(
        connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", std::string(name).c_str(), 4u /* do not queue */),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr));
    ASSERT_TRUE(reply);
}

class LinuxWorkspaceTest : public ::testing::Test {
  protected:
    LinuxWorkspaceTest()
        : context_(g_main_context_new()),
          connection_(KorvaneLinux::Testing::PrivateSessionBus::shared().connect()),
          workspace_(connection_, context_) {
        // Set after workspace_ is built, which is early enough because entries are looked up on
        // each call. XDG_DATA_DIRS names a directory that is never created, to keep entries
        // installed on the machine out of the lookup.
        environment_.set("XDG_DATA_HOME", dir_.path() + "/data");
        environment_.set("XDG_DATA_DIRS", dir_.path() + "/none");
    }
    // Runs before the members are destroyed, so workspace_ is still alive here; it took its own
    // references to the connection and context in its constructor.
    ~LinuxWorkspaceTest() override {
        g_object_unref(connection_);
        g_main_context_unref(context_);
    }

    // A host program that writes the variable it was started with into `out`.
    std::string installHost(const std::string& out) {
        // The script writes to "<out>.part" and then renames it. A rename within one directory is
        // atomic, so waitForFile sees either no file or the complete text, never a half-written
        // one.
        const auto script =
            dir_.write("bin/host", "#!/bin/sh\nprintf '%s' \"$KV_FINDER_LAUNCH\" > '" + out +
                                       ".part' && mv '" + out + ".part' '" + out + "'\n");
        // The entry's Exec line names the script directly, so it must be executable.
        chmod(script.c_str(), 0755);
        return dir_.write("data/applications/com.velbrook.korvane.desktop",
                          "[Desktop Entry]\nType=Application\nName=Korvane\nIcon=korvane-app\n"
                          "Exec=" +
                              script + "\n");
    }

    // A host whose program is not there: starting it fails, and says so.
    std::string installHostThatCannotStart() {
        return dir_.write("data/applications/com.velbrook.korvane.desktop",
                          "[Desktop Entry]\nType=Application\nName=Korvane\n"
                          "Exec=/nonexistent/korvane-host\n");
    }

    // Turns the asynchronous call into a blocking one. The completion runs on the workspace's own
    // thread and writes reportedOn before it fulfils the promise, so the caller can read it
    // without a race once get() has returned.
    std::optional<std::string> open(const FileURL& application, std::thread::id& reportedOn) {
        std::promise<std::optional<std::string>> reported;
        workspace_.openApplication(application, {{"KV_FINDER_LAUNCH", "1"}},
                                   [&](std::optional<std::string> error) {
                                       reportedOn = std::this_thread::get_id();
                                       reported.set_value(std::move(error));
                                   });
        // Taking the future after the call is fine: a promise keeps a value that was set before
        // anyone asked for it.
        auto result = reported.get_future();
        EXPECT_EQ(result.wait_for(10s), std::future_status::ready);
        return result.get();
    }

    FinderMenuKit::Testing::TemporaryDirectory dir_;
    KorvaneLinux::Testing::EnvironmentOverride environment_;
    // The context and the connection must stay declared before workspace_, since members are
    // initialized in declaration order and workspace_ is built from both.
    GMainContext* context_;
    GDBusConnection* connection_;
    LinuxWorkspace workspace_;
};

TEST_F(LinuxWorkspaceTest, TheHostIsLocatedByItsDesktopEntryAndStartedWithTheVariable) {
    EXPECT_EQ(workspace_.urlForApplication(kHostID), std::nullopt);
    const auto out = dir_.path() + "/launched";
    const auto entry = installHost(out);
    const auto url = workspace_.urlForApplication(kHostID);
    ASSERT_EQ(url, FileURL::fromPath(entry, false));

    std::thread::id reportedOn;
    EXPECT_EQ(open(*url, reportedOn), std::nullopt);
    EXPECT_NE(reportedOn, std::this_thread::get_id());
    // Success is reported once the program is started, not when it has finished, so the script's
    // output has to be waited for.
    EXPECT_EQ(waitForFile(out), "1");
}

TEST_F(LinuxWorkspaceTest, ARunningHostIsCountedAndNotStartedAgain) {
    const auto entry = FileURL::fromPath(installHostThatCannotStart(), false);
    EXPECT_EQ(workspace_.runningApplicationCount(kHostID), 0);
    // Text that is not a valid bus name counts as not running instead of causing a failure.
    EXPECT_EQ(workspace_.runningApplicationCount("not a bus name"), 0);
    GDBusConnection* host = KorvaneLinux::Testing::PrivateSessionBus::shared().connect();
    claimName(host, kHostID);
    EXPECT_EQ(workspace_.runningApplicationCount(kHostID), 1);

    // Trying to start this host fails and says so (the next test): no error, no start.
    std::thread::id reportedOn;
    EXPECT_EQ(open(entry, reportedOn), std::nullopt);
    g_object_unref(host);
}

TEST_F(LinuxWorkspaceTest, AHostThatCannotStartReportsWhy) {
    const auto broken = installHostThatCannotStart();
    std::thread::id reportedOn;
    const auto error = open(FileURL::fromPath(broken, false), reportedOn);
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->empty());

    // The name has no ".desktop" suffix to strip, so "plain.txt" itself is looked up on the bus;
    // nobody owns it, the launch is tried, and the missing entry contents must give an error.
    const auto notAnEntry = dir_.write("plain.txt", "hello");
    EXPECT_TRUE(open(FileURL::fromPath(notAnEntry, false), reportedOn));
}

TEST_F(LinuxWorkspaceTest, IconsAreIconNames) {
    installHost(dir_.path() + "/unused");
    // For a desktop entry the name comes from its own Icon line.
    EXPECT_EQ(
        workspace_.iconForFile(dir_.path() + "/data/applications/com.velbrook.korvane.desktop")
            ->name,
        "korvane-app");
    const auto a = workspace_.iconForFile(dir_.write("notes.txt", "text"));
    // The file does not exist, yet an icon name is still expected.
    const auto b = workspace_.iconForFile(dir_.path() + "/missing.txt");
    EXPECT_FALSE(a->name.empty());
    EXPECT_FALSE(b->name.empty());
    // Compares the pointers, not the names: each call makes a new image, even where two files
    // share an icon.
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace KorvaneFinderSync
