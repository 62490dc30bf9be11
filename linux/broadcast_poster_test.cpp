// SPDX-License-Identifier: MIT
#include "linux/broadcast_poster.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "linux/broadcast_reader.h"
#include "linux/dbus_distributed_center.h"
#include "linux/glib_handles.h"
#include "linux/testing/private_session_bus.h"

namespace KorvaneLinux {
namespace {

using Heard = std::vector<std::optional<std::string>>;
constexpr std::string_view kName = "com.velbrook.korvane.findermenu.request";
// More than a socket takes in one write, so that the rest goes out later.
const std::string kLarge(4 * 1024 * 1024, 'x');

// Another process on the bus, hearing the posts of kName on a context of its own.
class Listener {
  public:
    Listener()
        : context_(g_main_context_new()),
          connection_(Testing::PrivateSessionBus::shared().connect()),
          center_(std::make_unique<DBusDistributedCenter>(connection_.get(), context_)) {
        token_ = center_->addObserver(
            kName, [this](const std::optional<std::string>& object) { heard.push_back(object); });
        // The subscription is in place once the bus has answered a call made after it.
        Testing::iterateUntil(context_, [] { return true; });
        // The reply's content is not used; only the round trip matters.
        const GLibHandles::Variant id(g_dbus_connection_call_sync(
            connection_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
            "org.freedesktop.DBus", "GetId", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
            nullptr, nullptr));
    }
    // The center was given the context, so it goes before the context's reference is dropped.
    ~Listener() {
        center_.reset();
        g_main_context_unref(context_);
    }

    // Iterates the listener's context and `other` until `count` posts were heard.
    bool hear(std::size_t count, GMainContext* other) {
        // One thread drives both contexts. The inner loop, empty on purpose, runs whatever is
        // ready on `other` without blocking; the poster's writer source makes progress only when
        // its context is iterated.
        return Testing::iterateUntil(context_, [&] {
            while (other != nullptr && g_main_context_iteration(other, FALSE)) {
            }
            return heard.size() >= count;
        });
    }

    // Filled only while the listener's context is iterated on the test's thread, so it needs no
    // lock.
    Heard heard;

  private:
    GMainContext* context_;
    GLibHandles::Object<GDBusConnection> connection_;
    std::unique_ptr<DBusDistributedCenter> center_;
    DBusDistributedCenter::ObserverToken token_;
};

// The large post fills the socket and leaves a remainder queued, so "last" has to wait behind it.
// Arrival in order shows that later posts do not overtake the remainder.
TEST(BroadcastPosterTest, PostsArriveInTheirOrderAndOneTheSocketCannotTakeAtOnceFollows) {
    Listener listener;
    GMainContext* context = g_main_context_new();
    {
        auto started =
            BroadcastPoster::start(Testing::PrivateSessionBus::shared().address(), context);
        ASSERT_TRUE(started) << started.reason();
        auto poster = std::move(started).value();
        EXPECT_TRUE(poster->post(kName, "first"));
        EXPECT_TRUE(poster->post(kName, kLarge));
        // The byte 0xff never occurs in valid UTF-8. The post is refused in the call and takes no
        // place in the queue, which is why three posts are awaited and not four.
        EXPECT_FALSE(poster->post(kName, "\xff"));
        EXPECT_TRUE(poster->post(kName, "last, with 中文"));
        // Waits while the poster is still alive, so the remainder has to go out through the
        // context's writer and not through the destructor's flush.
        ASSERT_TRUE(listener.hear(3, context));
    }
    g_main_context_unref(context);
    EXPECT_EQ(listener.heard, (Heard{"first", kLarge, "last, with 中文"}));
}

// The window a click names goes beside it, and the host's request reader reads it from there.
TEST(BroadcastPosterTest, AWindowNamedWithAPostArrivesBesideIt) {
    // The handler runs on the reader's thread, so what it shares with the test is guarded.
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::pair<std::string, std::string>> heard;
    const std::string address = Testing::PrivateSessionBus::shared().address();
    // Started before the poster. start() returns with the subscription in place, so the first post
    // cannot be missed.
    auto reader = BroadcastReader::start(
        address, kName,
        [&](std::optional<std::string_view> object, std::string_view window,
            BroadcastReader::Answerer&) {
            std::lock_guard lock(mutex);
            heard.emplace_back(object ? std::string(*object) : "(no text)", std::string(window));
            arrived.notify_all();
        });
    ASSERT_TRUE(reader) << reader.reason();
    GMainContext* context = g_main_context_new();
    {
        auto started = BroadcastPoster::start(address, context);
        ASSERT_TRUE(started) << started.reason();
        auto poster = std::move(started).value();
        EXPECT_TRUE(poster->post(kName, "named", "x11:3a00007"));
        EXPECT_TRUE(poster->post(kName, "unnamed"));
        // The object is fine but the window is not text. The whole post is refused, not sent
        // without its window, so only two entries are expected.
        EXPECT_FALSE(poster->post(kName, "not text", "x11:\xff"));
    }
    g_main_context_unref(context);
    // Declared after `reader`, so it is released before the reader's destructor joins a thread
    // that may want the same mutex.
    std::unique_lock lock(mutex);
    // The predicate looks at what has already arrived, so a notification sent before the wait
    // began is not lost. Ten seconds is only the limit for a failing run.
    ASSERT_TRUE(
        arrived.wait_for(lock, std::chrono::seconds(10), [&] { return heard.size() >= 2; }));
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, std::string>>{{"named", "x11:3a00007"},
                                                                       {"unnamed", ""}}));
}

// A program that posts and ends at once: its main context never runs again.
TEST(BroadcastPosterTest, WhatTheSocketHasNotTakenGoesOutBeforeThePosterIsGone) {
    Listener listener;
    GMainContext* context = g_main_context_new();
    {
        auto started =
            BroadcastPoster::start(Testing::PrivateSessionBus::shared().address(), context);
        ASSERT_TRUE(started) << started.reason();
        // Nothing iterates `context` in this test, so an attached writer never gets a turn. The
        // end of the block destroys the poster, and its flush has to deliver both posts.
        EXPECT_TRUE(started.value()->post(kName, kLarge));
        EXPECT_TRUE(started.value()->post(kName, "after"));
    }
    g_main_context_unref(context);
    // No second context is passed, because the poster is already gone; only the listener's side
    // needs iterating.
    ASSERT_TRUE(listener.hear(2, nullptr));
    EXPECT_EQ(listener.heard, (Heard{kLarge, "after"}));
}

TEST(BroadcastPosterTest, ABusThatCannotBeReachedIsReported) {
    // Opening the connection is the first step of start(), so it fails before the context argument
    // is looked at.
    const auto poster = BroadcastPoster::start("unix:path=/nonexistent/bus", nullptr);
    ASSERT_FALSE(poster);
    EXPECT_FALSE(poster.reason().empty());
}

}  // namespace
}  // namespace KorvaneLinux
