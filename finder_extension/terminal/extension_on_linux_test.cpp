// SPDX-License-Identifier: MIT
// The extension in this process on the Linux platform, for what only a long-lived extension
// shows: a host event makes it reread the shared files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "finder_extension/platform/linux/linux_platform.h"
#include "finder_extension/src/finder_sync_delegate.h"
#include "finder_extension/terminal/menu_tree.h"
#include "finder_extension/terminal/terminal_alerts.h"
#include "finder_extension/terminal/terminal_event_flags.h"
#include "finder_extension/terminal/terminal_finder_controller.h"
#include "finder_extension/terminal/terminal_images.h"
#include "finder_extension/terminal/terminal_pasteboard.h"
#include "finder_extension/terminal/testing/terminal_run.h"
#include "linux/glib_handles.h"
#include "linux/testing/environment_override.h"
#include "linux/testing/private_session_bus.h"
#include "menu_kit/config/config_file.h"
#include "menu_kit/config/finder_menu_config.h"
#include "menu_kit/messaging/finder_menu_contract.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneFinderSync {
namespace {

namespace Contract = FinderMenuKit::FinderMenuContract;
using FinderMenuKit::FinderActionID;
using FinderMenuKit::FinderMenuConfig;

// Drives one FinderSyncDelegate by hand in the test's own process, over a private session bus. One
// connection claims the host's bus name, a second carries the extension, and events come from a
// separate gdbus process. The test changes the configuration on disk, sends an event and reads the
// menu as text to learn whether the file was read again. Extension work runs when the test
// iterates its GMainContext, so each check first waits for a job or a condition. The files and the
// host name must be in place before the delegate is made.
GDBusConnection* claimingHostName() {
    GDBusConnection* host = KorvaneLinux::Testing::PrivateSessionBus::shared().connect();
    KorvaneLinux::GLibHandles::Variant reply(g_dbus_connection_call_sync(
        host, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", std::string(Contract::hostBundleID).c_str(), 4u),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr));
    EXPECT_TRUE(reply);
    return host;
}

void emitEvent(const std::string& objectText) {
    // gdbus parses its arguments as GVariant text, hence the single quotes round the event name.
    // The object must arrive as a variant: "<'{}'>" is a variant holding a string, "<42>" one
    // holding an integer.
    const auto run =
        Testing::runProgram({"gdbus", "emit", "--session", "--object-path",
                             "/com/velbrook/korvane/DistributedNotification", "--signal",
                             "com.velbrook.korvane.DistributedNotification.Post",
                             "'" + std::string(Contract::eventNotificationName) + "'", objectText},
                            {});
    // A failed assertion leaves this helper only; the calling test goes on and is still marked as
    // failed.
    ASSERT_EQ(run.exitCode, 0) << run.err;
}

TEST(ExtensionOnLinuxTest, AHostEventWithTextMakesTheExtensionRereadAChangedConfiguration) {
    FinderMenuKit::Testing::TemporaryDirectory dir;
    KorvaneLinux::Testing::EnvironmentOverride environment;
    environment.set("KORVANE_HOME", dir.path() + "/home");
    // The file names are appended to this string without a separator, so it has to end in a slash.
    const std::string shared = Contract::hostSharedDirectory(dir.path() + "/home");
    std::filesystem::create_directories(shared);
    // The stream is a temporary, so it is flushed and closed by the end of the statement. An event
    // sent afterwards finds the complete file.
    auto writeConfig = [&](const FinderMenuConfig& config) {
        std::ofstream(shared + std::string(Contract::configFileName))
            << FinderMenuKit::ConfigFile::write(config);
    };
    std::ofstream(shared + std::string(Contract::keyFileName)) << std::string(32, 'k');
    writeConfig(FinderMenuConfig::defaultConfiguration());
    const auto file = dir.write("work/a.txt", "a");
    GDBusConnection* host = claimingHostName();

    // A context of the test's own keeps extension jobs from running between steps; they run inside
    // iterateUntil.
    GMainContext* context = g_main_context_new();
    GDBusConnection* connection = KorvaneLinux::Testing::PrivateSessionBus::shared().connect();
    {
        Platform platform = makeLinuxPlatform(connection, context);
        // One selected file and no target.
        platform.finderController =
            std::make_shared<TerminalFinderController>(std::vector{file}, std::nullopt);
        platform.pasteboard = std::make_shared<TerminalPasteboard>(nullptr);
        platform.eventFlags = std::make_shared<TerminalEventFlags>(false);
        platform.alerts = std::make_shared<TerminalAlerts>(nullptr);
        platform.images = std::make_shared<TerminalImages>();
        FinderSyncDelegate delegate(platform);
        // A missing menu becomes empty text, so a search in it finds nothing instead of
        // dereferencing null.
        auto menuText = [&] {
            const auto menu = delegate.menu(0);
            return menu ? MenuTree::print(*menu) : std::string();
        };
        // Posts a marker job and iterates until it has run. With jobs taken in posting order,
        // those posted earlier are finished by then.
        auto runWaitingJobs = [&] {
            bool reached = false;
            platform.mainQueue->post([&] { reached = true; });
            ASSERT_TRUE(KorvaneLinux::Testing::iterateUntil(context, [&] { return reached; }));
        };
        runWaitingJobs();  // the start-up job subscribes to the host's events
        // An observer of the test's own, after the extension's: an event it has counted, through
        // a job of the main queue, is one the extension has handled.
        int eventsHandled = 0;
        const auto counter = platform.distributedCenter->addObserver(
            Contract::eventNotificationName,
            [&](const auto&) { platform.mainQueue->post([&] { ++eventsHandled; }); });
        // The subscriptions are on the bus once it has answered a call made after them.
        KorvaneLinux::GLibHandles::Variant answered(g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "GetId", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr));
        ASSERT_TRUE(answered);
        ASSERT_EQ(menuText().find("直接删除"), std::string::npos);

        // Nothing rereads the files without an event.
        auto everything = FinderMenuConfig::defaultConfiguration();
        // Switching on every action adds the direct-delete entry that the default configuration
        // leaves out, which makes a reread visible in the menu.
        for (const auto id : FinderMenuKit::allActionIDs)
            everything.setEnabled(true, id);
        writeConfig(everything);
        runWaitingJobs();
        EXPECT_EQ(menuText().find("直接删除"), std::string::npos);

        // Any text will do, even one that is no message.
        emitEvent("<'not a message'>");
        // The signal crosses the bus from another process, so the menu is built again on each pass
        // until the new entry shows up or the wait gives up.
        EXPECT_TRUE(KorvaneLinux::Testing::iterateUntil(context, [&] {
            return menuText().find("直接删除…") != std::string::npos;
        })) << menuText();

        // An object that is no text is ignored, and nothing is reread.
        auto fewer = everything;
        // This time an entry is taken away: as long as the old configuration is in use, the
        // copy-path entry stays.
        fewer.setEnabled(false, FinderActionID::copyPath);
        writeConfig(fewer);
        emitEvent("<42>");
        // The count is 2 after the text event and the integer event. Without this wait the next
        // check could pass merely because the second event had not arrived yet.
        ASSERT_TRUE(
            KorvaneLinux::Testing::iterateUntil(context, [&] { return eventsHandled == 2; }));
        EXPECT_NE(menuText().find("拷贝路径"), std::string::npos);
        // The file has not changed since the ignored event. A text object now makes the entry
        // vanish, so it was the object's type that held the reread back.
        emitEvent("<'{}'>");
        EXPECT_TRUE(KorvaneLinux::Testing::iterateUntil(context, [&] {
            return menuText().find("拷贝路径") == std::string::npos;
        })) << menuText();
    }
    // The delegate and the platform ended with the scope above, so the connections and the context
    // are released after their users.
    g_object_unref(connection);
    g_object_unref(host);
    g_main_context_unref(context);
}

}  // namespace
}  // namespace KorvaneFinderSync
