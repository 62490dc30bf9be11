// SPDX-License-Identifier: MIT
// The host as the extension meets it: a `korvane-host serve` process on a private bus, with its
// home in a temporary folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "host/src/config_command.h"
#include "host/src/testing/file_facts.h"
#include "host/src/testing/serve_fixture.h"
#include "linux/file_descriptor.h"
#include "linux/session_bus.h"
#include "linux/testing/private_session_bus.h"
#include "menu_kit/config/config_file.h"
#include "menu_kit/messaging/current_time.h"
#include "menu_kit/messaging/finder_menu_contract.h"
#include "menu_kit/testing/file_text.h"
#include "menu_kit/text/uuid.h"

namespace KorvaneHost {
namespace {

using namespace std::chrono_literals;
using FinderMenuKit::FinderMessage;
namespace Contract = FinderMenuKit::FinderMenuContract;
using FinderMenuKit::Testing::readText;

// Runs the real host as a child process on a private bus and judges it from outside: by the files
// it leaves, the events and acknowledgements it sends, its log and its exit status. The tests
// share the fixture's `key`, `shared`, `work` and `connection`, and most of them begin with
// startHost(). Two launch a host by hand instead, where something must be in place before it runs:
// a damaged configuration, or a watch on the bus name. Where a test must show that something did
// not happen, a later click that does get an answer marks the point at which to look.
class ServeTest : public Testing::ServeFixture {};

TEST_F(ServeTest, StartsWithPrivateSharedFilesAndASecondInstanceStepsAside) {
    startHost();
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(Testing::modeOf(shared + "finder-menu.key"), 0600u);
    EXPECT_EQ(Testing::modeOf(shared), 0700u);
    EXPECT_NO_THROW(FinderMenuKit::ConfigFile::read(readText(shared + "finder-menu.json")));

    // Same environment, so the same bus and the same home as the first host; only a separate log
    // keeps their output apart.
    Testing::HostProcess second({KV_HOST_PATH, "serve"}, environment(), temp / "second.log");
    EXPECT_EQ(second.wait(), kExitAlreadyRunning);
    EXPECT_NE(readText(temp / "second.log").find("already running"), std::string::npos);
    // The running host goes on signing with the key it has, so an instance that steps aside must
    // not have written another.
    EXPECT_EQ(readText(shared + "finder-menu.key"), key);
}

// Typed in a terminal: one line there, and no dialog to hold the shell. A notification service
// that answers no call leaves its trace in the log if the user is told another way.
TEST_F(ServeTest, ASecondInstanceFromATerminalSaysSoInOneLineAndEnds) {
    startHost();
    GVariant* owned = g_dbus_connection_call_sync(
        connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 0u), nullptr,
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    ASSERT_NE(owned, nullptr);
    g_variant_unref(owned);
    // The controlling side of a pseudo-terminal. O_NOCTTY keeps it from becoming the controlling
    // terminal of the test process itself.
    const KorvaneLinux::FileDescriptor terminal(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    ASSERT_TRUE(terminal.valid());
    // Both grantpt and unlockpt must succeed before the other side can be opened.
    ASSERT_EQ(::grantpt(terminal.get()), 0);
    ASSERT_EQ(::unlockpt(terminal.get()), 0);
    const KorvaneLinux::FileDescriptor typing(
        ::open(::ptsname(terminal.get()), O_RDWR | O_NOCTTY | O_CLOEXEC));
    ASSERT_TRUE(typing.valid());

    // The terminal's descriptor is the one thing that sets this launch apart from the plain second
    // instance in the test above.
    Testing::HostProcess second({KV_HOST_PATH, "serve"}, environment(), temp / "typed.log",
                                typing.get());
    EXPECT_EQ(second.wait(), kExitAlreadyRunning);
    // The whole log is compared, not searched, so a further line about a notification that failed
    // would show here.
    EXPECT_EQ(readText(temp / "typed.log"), "korvane-host: Korvane is already running.\n");
}

TEST_F(ServeTest, ASecondInstanceFromAQuietLaunchDoesNotTellTheUser) {
    startHost();
    // A notification service that answers no call: telling the user leaves a trace in the log.
    GVariant* owned = g_dbus_connection_call_sync(
        connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 0u), nullptr,
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    ASSERT_NE(owned, nullptr);
    g_variant_unref(owned);

    // A copy, so that only `second` is launched quietly; `third` gets the plain environment and
    // serves as the control.
    auto quiet = environment();
    quiet["KV_FINDER_LAUNCH"] = "1";
    Testing::HostProcess second({KV_HOST_PATH, "serve"}, quiet, temp / "quiet.log");
    Testing::HostProcess third({KV_HOST_PATH, "serve"}, environment(), temp / "asked.log");
    // Both meet the same running host, yet the quiet one ends with success: nobody asked for it,
    // so there is nobody to tell.
    EXPECT_EQ(second.wait(), kExitOK);
    EXPECT_EQ(third.wait(), kExitAlreadyRunning);
    EXPECT_NE(readText(temp / "quiet.log").find("already running"), std::string::npos);
    EXPECT_EQ(readText(temp / "quiet.log").find("notification"), std::string::npos);
    // This gives the check above its meaning: on this bus an attempt to notify does leave the word
    // in the log, so its absence from quiet.log shows that none was made.
    EXPECT_NE(readText(temp / "asked.log").find("notification was not shown"), std::string::npos);
}

TEST_F(ServeTest, AClickPostedTwiceIsAcknowledgedAndCarriedOutOnce) {
    startHost();
    // Built once and posted twice, so both posts carry the same id, the same time and the same
    // signature.
    const std::string click =
        newFileClick(Testing::kFirstClick, FinderMenuKit::currentTimeMs(), key);
    post(click);
    post(click);
    // Without a later click to wait for, a second acknowledgement still on its way would look the
    // same as none.
    postSentinelAndWait();
    // Three posts, two entries: the list is compared whole and in order, so a repeated id would
    // fail it.
    EXPECT_EQ(acknowledged(),
              (std::vector<std::string>{Testing::kFirstClick, Testing::kSentinelClick}));
    EXPECT_TRUE(Testing::exists(work + "/Untitled.txt"));
    // The folder would hold this second name if the click had been carried out again, as the first
    // is taken by then.
    EXPECT_FALSE(Testing::exists(work + "/Untitled 2.txt"));
}

TEST_F(ServeTest, ForgedAndStaleClicksAreNeitherAcknowledgedNorCarriedOut) {
    startHost();
    // The time is current and the key has the right length of 32 bytes, so only the signature can
    // be what is refused.
    post(newFileClick("F0000000-0000-4000-8000-00000000F0F0", FinderMenuKit::currentTimeMs(),
                      std::string(32, 'k')));
    // Signed with the host's own key but dated 61 seconds back, so only its age can be what is
    // refused.
    post(newFileClick("50000000-0000-4000-8000-000000005A1E",
                      FinderMenuKit::currentTimeMs() - 61'000, key));
    // A good click after them shows the host was listening all along.
    post(newFileClick(Testing::kGoodClick, FinderMenuKit::currentTimeMs(), key));
    postSentinelAndWait();
    EXPECT_EQ(acknowledged(),
              (std::vector<std::string>{Testing::kGoodClick, Testing::kSentinelClick}));
    EXPECT_TRUE(Testing::exists(work + "/Untitled.txt"));
    EXPECT_FALSE(Testing::exists(work + "/Untitled 2.txt"));
}

TEST_F(ServeTest, AConfigurationThatDoesNotReadIsLeftUntouched) {
    // The folders are made by hand because the damaged file has to be there before the host first
    // looks.
    ASSERT_EQ(::mkdir((temp / "korvane").c_str(), 0700), 0);
    std::string path = shared;
    ASSERT_EQ(g_mkdir_with_parents(path.c_str(), 0700), 0);
    // Cut off inside a string, so it cannot pass as complete JSON.
    const std::string damaged = "{\"apps\": [{\"name\": \"half a docu";
    FinderMenuKit::Testing::writeText(shared + "finder-menu.json", damaged);

    host = std::make_unique<Testing::HostProcess>(std::vector<std::string>{KV_HOST_PATH, "serve"},
                                                  environment(), temp / "host.log");
    // A configuration that does not read must not keep the host from starting: it still announces
    // itself.
    ASSERT_TRUE(waitForEvent(FinderMessage::Kind::hostReady)) << readText(temp / "host.log");
    EXPECT_EQ(readText(shared + "finder-menu.json"), damaged);
    EXPECT_NE(readText(temp / "host.log").find("cannot be read"), std::string::npos);
}

// A fresh id for each click, so that waiting for its acknowledgement cannot be satisfied by
// another one.
std::string newClickID() {
    return FinderMenuKit::UUID::random().uuidString();
}

TEST_F(ServeTest, AClickSentTheMomentTheNameAppearsIsAnswered) {
    startHost();
    host.reset();  // the key and the configuration stay
    // The old owner must be gone from the bus first, or the watch below would report it and the
    // click would be spent on a host that is ending.
    ASSERT_TRUE(KorvaneLinux::Testing::iterateUntil(nullptr, [&] {
        return !KorvaneLinux::SessionBus::nameHasOwner(connection, Contract::hostBundleID);
    }));

    const std::string id = newClickID();
    // Posted from the callback that reports the name's owner, before anything else runs.
    struct Sender {
        // The watch takes a plain C callback, which cannot capture, so what it needs travels
        // through the data pointer.
        std::function<void()> send;
        // The callback runs again if the name gets another owner; this holds it to one post.
        bool sent = false;
    } sender{
        [this, click = newFileClick(id, FinderMenuKit::currentTimeMs(), key)] { post(click); }};
    // Set up before the host is launched, so the name cannot appear unseen.
    const guint watch = g_bus_watch_name_on_connection(
        connection, std::string(Contract::hostBundleID).c_str(), G_BUS_NAME_WATCHER_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, const gchar*, gpointer data) {
            auto& sender = *static_cast<Sender*>(data);
            if (!sender.sent) {
                sender.sent = true;
                sender.send();
            }
        },
        nullptr, &sender, nullptr);
    host = std::make_unique<Testing::HostProcess>(std::vector<std::string>{KV_HOST_PATH, "serve"},
                                                  environment(), temp / "host.log");
    EXPECT_TRUE(waitForAck(id, 10s)) << readText(temp / "host.log");
    EXPECT_TRUE(sender.sent);
    // `sender` lives on the stack, so the watch has to end before the test returns. The checks
    // above are EXPECT and not ASSERT, which lets a failed one still reach this line.
    g_bus_unwatch_name(watch);
}

TEST_F(ServeTest, AKeyFileDeletedWhileTheHostRunsIsPutBackAndAnnounced) {
    startHost();
    // The baseline: one announcement from the start, so the second one counted below can only come
    // from the key being put back.
    ASSERT_EQ(valid(FinderMessage::Kind::hostReady).size(), 1u);
    ASSERT_EQ(::unlink((shared + "finder-menu.key").c_str()), 0);

    // Both are awaited together, since the file may be back before its announcement has arrived.
    EXPECT_TRUE(KorvaneLinux::Testing::iterateUntil(nullptr, [&] {
        return readText(shared + "finder-menu.key") == key &&
               valid(FinderMessage::Kind::hostReady).size() == 2;
    })) << readText(temp / "host.log");
    EXPECT_EQ(Testing::modeOf(shared + "finder-menu.key"), 0600u);

    const std::string id = newClickID();
    // Signed with the key read at the start: the running host must still accept it after the file
    // was rewritten.
    post(newFileClick(id, FinderMenuKit::currentTimeMs(), key));
    EXPECT_TRUE(waitForAck(id, 10s));
}

}  // namespace
}  // namespace KorvaneHost
