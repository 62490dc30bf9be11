// SPDX-License-Identifier: MIT
#include "linux/dbus_distributed_center.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "linux/glib_handles.h"
#include "linux/testing/private_session_bus.h"

namespace KorvaneLinux {
namespace {

using Received = std::vector<std::optional<std::string>>;
// The name most tests here post and observe. Posts under other names serve to show that filtering
// works.
constexpr std::string_view kName = "com.velbrook.korvane.findermenu.event";

// Gives each test a main context of its own and one connection to the test bus. No handler runs by
// itself: it runs only while a test iterates the context, so what has been received changes only
// at known points.
class DBusDistributedCenterTest : public ::testing::Test {
  protected:
    // The context is a new one rather than the global default, so each center must be given it
    // explicitly.
    DBusDistributedCenterTest()
        : context_(g_main_context_new()),
          connection_(Testing::PrivateSessionBus::shared().connect()) {}
    ~DBusDistributedCenterTest() override {
        g_object_unref(connection_);
        g_main_context_unref(context_);
    }

    // Subscriptions travel to the bus asynchronously; a round trip makes sure they are in place.
    void settle(GDBusConnection* connection) {
        // The bus handles one connection's messages in order, so the answer to GetId proves that
        // the match rules sent earlier on that connection have been taken in. This must be called
        // once for each connection that subscribes.
        GLibHandles::Variant reply(g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "GetId", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr));
    }

    // The count is a minimum; a test compares the whole vector afterwards to notice a post too
    // many or out of order.
    bool waitFor(const Received& received, std::size_t count) {
        return Testing::iterateUntil(context_, [&] { return received.size() >= count; });
    }

    // Runs what already waits in the context: an idle job of the lowest priority comes last.
    void runWaitingJobs() {
        // The callback is a plain C function pointer and can capture nothing, so the flag travels
        // as its user data.
        bool reached = false;
        GSource* idle = g_idle_source_new();
        // GLib dispatches ready sources of a more urgent priority first, so jobs queued at default
        // or idle priority run before this one.
        g_source_set_priority(idle, G_PRIORITY_LOW);
        g_source_set_callback(
            idle,
            [](gpointer flag) {
                *static_cast<bool*>(flag) = true;
                // Runs once; staying attached would leave the source pointing at a local variable
                // that is gone.
                return G_SOURCE_REMOVE;
            },
            &reached, nullptr);
        g_source_attach(idle, context_);
        // The context holds its own reference once the source is attached, so the creator's can
        // go.
        g_source_unref(idle);
        ASSERT_TRUE(Testing::iterateUntil(context_, [&] { return reached; }));
    }

    // Runs `gdbus emit` on the test bus with the name and the object in GVariant text form.
    static void gdbusEmit(std::string_view name, const std::string& objectText) {
        // The quotes make the name a GVariant string literal. Nothing is escaped, so a name must
        // hold no quote or backslash.
        const std::string nameText = "'" + std::string(name) + "'";
        const char* argv[] = {"gdbus",
                              "emit",
                              "--session",
                              "--object-path",
                              "/com/velbrook/korvane/DistributedNotification",
                              "--signal",
                              "com.velbrook.korvane.DistributedNotification.Post",
                              nameText.c_str(),
                              objectText.c_str(),
                              nullptr};
        int status = -1;
        GError* error = nullptr;
        // The call returns only after gdbus has exited, which keeps successive emits in order. The
        // child inherits this environment, where --session finds the bus.
        ASSERT_TRUE(g_spawn_sync(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_SEARCH_PATH,
                                 nullptr, nullptr, nullptr, nullptr, &status, &error))
            << (error ? error->message : "");
        // A successful spawn says only that gdbus started; its exit status tells whether the
        // signal was emitted.
        ASSERT_TRUE(g_spawn_check_wait_status(status, nullptr)) << "gdbus emit failed";
    }

    GMainContext* context_;
    GDBusConnection* connection_;
};

TEST_F(DBusDistributedCenterTest,
       APostReachesThePostersOwnObserversAndOtherProcessesOnTheMainThread) {
    // A second connection with its own context plays the other process.
    GDBusConnection* otherProcess = Testing::PrivateSessionBus::shared().connect();
    GMainContext* otherContext = g_main_context_new();
    {
        // The inner scope destroys both centers before the context and connection they use are
        // released below.
        DBusDistributedCenter center(connection_, context_);
        DBusDistributedCenter other(otherProcess, otherContext);
        Received own, others, unrelated;
        std::thread::id handlerThread;
        center.addObserver(kName, [&](const auto& object) {
            handlerThread = std::this_thread::get_id();
            own.push_back(object);
        });
        // Same center, other name: this handler must stay silent, which shows that posts are told
        // apart by name.
        center.addObserver("com.velbrook.korvane.findermenu.request",
                           [&](const auto& object) { unrelated.push_back(object); });
        other.addObserver(kName, [&](const auto& object) { others.push_back(object); });
        settle(connection_);
        settle(otherProcess);

        center.post(kName, "{\"kind\":\"ack\"}");
        ASSERT_TRUE(waitFor(own, 1));
        // The second context gets its turn on this same thread, as nothing else iterates it.
        ASSERT_TRUE(Testing::iterateUntil(otherContext, [&] { return others.size() == 1; }));
        EXPECT_EQ(own, Received{"{\"kind\":\"ack\"}"});
        EXPECT_EQ(others, Received{"{\"kind\":\"ack\"}"});
        EXPECT_EQ(handlerThread, std::this_thread::get_id());
        // Every observer has had its turn at the first post once the next one arrives.
        center.post(kName, "sentinel");
        ASSERT_TRUE(waitFor(own, 2));
        EXPECT_TRUE(unrelated.empty());
    }
    g_main_context_unref(otherContext);
    g_object_unref(otherProcess);
}

TEST_F(DBusDistributedCenterTest, GdbusEmitSpeaksTheMappingAndAnObjectThatIsNoStringArrivesAsNone) {
    DBusDistributedCenter center(connection_, context_);
    Received received;
    center.addObserver(kName, [&](const auto& object) { received.push_back(object); });
    settle(connection_);

    gdbusEmit(kName, "<'hello from gdbus'>");
    gdbusEmit(kName, "<42>");
    gdbusEmit(kName, "<['a', 'b']>");
    // If this reached the observer, it would take the fourth place and the comparison would fail.
    gdbusEmit("com.velbrook.korvane.other", "<'not for us'>");
    gdbusEmit(kName, "<'sentinel'>");  // arrives after anything emitted before it
    ASSERT_TRUE(waitFor(received, 4));
    EXPECT_EQ(received, (Received{"hello from gdbus", std::nullopt, std::nullopt, "sentinel"}));
}

TEST_F(DBusDistributedCenterTest, TextThatIsNotUTF8IsNotPostedAndTheCenterCarriesOn) {
    DBusDistributedCenter center(connection_, context_);
    Received received;
    center.addObserver(kName, [&](const auto& object) { received.push_back(object); });
    settle(connection_);

    // The byte 0xff occurs nowhere in valid UTF-8.
    center.post(kName, std::string("bad \xff bytes"));
    // The explicit length of 10 (3 + 1 + 6) keeps the NUL and what follows; without it the string
    // would end at "nul", which is valid text.
    center.post(kName, std::string("nul\0inside", 10));
    center.post(kName, "good");  // posted last, so it arrives after anything posted before it
    ASSERT_TRUE(waitFor(received, 1));
    EXPECT_EQ(received, Received{"good"});
}

TEST_F(DBusDistributedCenterTest, AnObserverAddedFromAnotherThreadStillRunsOnTheMainThread) {
    DBusDistributedCenter center(connection_, context_);
    Received received;
    std::thread::id handlerThread;
    // The main thread owns the context while the observer is added elsewhere.
    g_main_context_acquire(context_);
    // Joining before the release means the whole addObserver call is made while this thread owns
    // the context.
    std::thread([&] {
        center.addObserver(kName, [&](const auto& object) {
            handlerThread = std::this_thread::get_id();
            received.push_back(object);
        });
    }).join();
    g_main_context_release(context_);
    // This must come before settle(): a subscription not yet made has sent the bus nothing to wait
    // for.
    runWaitingJobs();  // the registration runs here
    settle(connection_);

    center.post(kName, "x");
    ASSERT_TRUE(waitFor(received, 1));
    EXPECT_EQ(handlerThread, std::this_thread::get_id());
}

}  // namespace
}  // namespace KorvaneLinux
