// SPDX-License-Identifier: MIT
// Whether a name has an owner: from memory while a watch has seen it owned, from the bus
// otherwise, counted by the calls that leave the connection.
#include "finder_extension/platform/linux/bus_name_watches.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "linux/glib_handles.h"
#include "linux/testing/private_session_bus.h"

namespace KorvaneFinderSync {
namespace {

// A name of these tests alone, so that no other test of the process holds it.
constexpr const char* kName = "com.velbrook.korvane.NameWatchTest";

// The NameHasOwner calls the tests' connections send. Counted by a filter on GDBus's own thread,
// which GLib hands the filter to through locks that ThreadSanitizer cannot see, so the counter
// is made before any thread and never written from the test's side.
constinit std::atomic<int> nameHasOwnerCalls{0};

GDBusMessage* countNameHasOwner(GDBusConnection*, GDBusMessage* message, gboolean incoming,
                                gpointer) {
    const char* member = g_dbus_message_get_member(message);
    if (!incoming && member != nullptr && std::strcmp(member, "NameHasOwner") == 0)
        nameHasOwnerCalls.fetch_add(1);
    return message;
}

void setOwned(GDBusConnection* host, bool owned) {
    KorvaneLinux::GLibHandles::Variant reply(g_dbus_connection_call_sync(
        host, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        owned ? "RequestName" : "ReleaseName",
        owned ? g_variant_new("(su)", kName, 4u /* do not queue */) : g_variant_new("(s)", kName),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr));
    ASSERT_TRUE(reply);
}

class BusNameWatchesTest : public ::testing::Test {
  protected:
    BusNameWatchesTest()
        : context_(g_main_context_new()),
          connection_(KorvaneLinux::Testing::PrivateSessionBus::shared().connect()),
          host_(KorvaneLinux::Testing::PrivateSessionBus::shared().connect()) {
        filter_ = g_dbus_connection_add_filter(connection_, countNameHasOwner, nullptr, nullptr);
    }
    ~BusNameWatchesTest() override {
        watches_.reset();
        g_dbus_connection_remove_filter(connection_, filter_);
        g_object_unref(host_);
        g_object_unref(connection_);
        g_main_context_unref(context_);
    }

    // Asks, and says how many calls that cost.
    std::pair<bool, int> ask() {
        const int before = nameHasOwnerCalls.load();
        const bool owned = watches_->hasOwner(kName);
        return {owned, nameHasOwnerCalls.load() - before};
    }
    // Lets the main context run until an answer comes from memory.
    bool untilAnsweredFromMemory(bool expected) {
        return KorvaneLinux::Testing::iterateUntil(context_, [&] {
            const auto [owned, cost] = ask();
            return owned == expected && cost == 0;
        });
    }

    GMainContext* context_;
    GDBusConnection* connection_;
    GDBusConnection* host_;
    guint filter_ = 0;
    std::unique_ptr<BusNameWatches> watches_ =
        std::make_unique<BusNameWatches>(connection_, context_);
};

TEST_F(BusNameWatchesTest, AnOwnedNameIsAnsweredFromMemoryAndANewlyClaimedOneAtOnce) {
    // Before the watch has answered, the bus does.
    EXPECT_EQ(ask(), std::make_pair(false, 1));
    setOwned(host_, true);
    EXPECT_EQ(ask(), std::make_pair(true, 1)) << "claimed: owned at once, though not yet watched";

    ASSERT_TRUE(untilAnsweredFromMemory(true));
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(ask(), std::make_pair(true, 0));

    // Gone: once the watch has heard of it, the bus is asked again, every time.
    setOwned(host_, false);
    ASSERT_TRUE(KorvaneLinux::Testing::iterateUntil(context_, [&] { return !ask().first; }));
    EXPECT_EQ(ask(), std::make_pair(false, 1));
    // Claimed again: the next answer says so before the main context has run at all.
    setOwned(host_, true);
    EXPECT_EQ(ask(), std::make_pair(true, 1));
    EXPECT_TRUE(untilAnsweredFromMemory(true));
}

TEST_F(BusNameWatchesTest, AnyThreadMayAskWhileTheMainContextRuns) {
    setOwned(host_, true);
    std::atomic<int> wrong{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> askers;
    for (int t = 0; t < 4; ++t) {
        askers.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                if (!watches_->hasOwner(kName))
                    ++wrong;
            }
            ++finished;
        });
    }
    KorvaneLinux::Testing::iterateUntil(context_, [&] { return finished.load() == 4; });
    for (auto& asker : askers)
        asker.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_TRUE(untilAnsweredFromMemory(true));
}

TEST_F(BusNameWatchesTest, ANameThatIsNoWellKnownBusNameHasNoOwnerAndCostsNoCall) {
    for (const char* name : {"", "not a bus name", ":1.0", "com..x"}) {
        const int before = nameHasOwnerCalls.load();
        EXPECT_FALSE(watches_->hasOwner(name)) << name;
        EXPECT_EQ(nameHasOwnerCalls.load(), before) << name;
    }
}

}  // namespace
}  // namespace KorvaneFinderSync
