// SPDX-License-Identifier: MIT
#include "linux/broadcast_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "linux/dbus_distributed_center.h"
#include "linux/glib_handles.h"
#include "linux/testing/private_session_bus.h"

namespace KorvaneLinux {
namespace {

using Received = std::vector<std::optional<std::string>>;
constexpr std::string_view kName = "com.velbrook.korvane.findermenu.request";
constexpr std::string_view kAnswer = "com.velbrook.korvane.findermenu.event";

// What the reader's thread hands over, for the test's thread to wait on.
struct Inbox {
    std::mutex mutex;
    std::condition_variable arrived;
    Received received;
    std::thread::id thread;

    // Called on the reader's thread. The text is copied because the view ends with the handler's
    // call.
    void add(std::optional<std::string_view> object) {
        std::lock_guard lock(mutex);
        thread = std::this_thread::get_id();
        received.push_back(object ? std::optional<std::string>(*object) : std::nullopt);
        arrived.notify_all();
    }
    // False when fewer than `count` have arrived after ten seconds. Earlier arrivals count, since
    // the predicate is checked before waiting.
    bool waitFor(std::size_t count) {
        std::unique_lock lock(mutex);
        return arrived.wait_for(lock, std::chrono::seconds(10),
                                [&] { return received.size() >= count; });
    }
};

// Sends the same signal as a center's post, but with the int32 42 where the object's string
// belongs. Emitted directly, because the test needs an object that is no text.
void emitNumber(GDBusConnection* connection, std::string_view name) {
    g_dbus_connection_emit_signal(
        connection, nullptr, std::string(DBusDistributedCenter::objectPath).c_str(),
        std::string(DBusDistributedCenter::interfaceName).c_str(),
        std::string(DBusDistributedCenter::memberName).c_str(),
        g_variant_new("(sv)", std::string(name).c_str(), g_variant_new_int32(42)), nullptr);
    // Pushes the signal out before returning, so it keeps its place among the posts around it.
    g_dbus_connection_flush_sync(connection, nullptr, nullptr);
}

TEST(BroadcastReaderTest, HearsEveryPostOfItsNameOnItsOwnThreadFromTheMomentItStarts) {
    auto& bus = Testing::PrivateSessionBus::shared();
    const GLibHandles::Object<GDBusConnection> poster(bus.connect());
    DBusDistributedCenter center(poster.get(), nullptr);
    // Declared before the reader, whose thread writes to it, so that it outlives that thread even
    // when an assertion leaves the test early.
    Inbox inbox;
    auto started = BroadcastReader::start(
        bus.address(), kName, [&inbox](auto object, auto, auto&) { inbox.add(object); });
    ASSERT_TRUE(started) << started.reason();
    auto reader = std::move(started).value();

    // No wait after start: the bus has the subscription already.
    center.post(kName, "first");
    // Same signal, other name. It must be filtered out, so three of these four posts are awaited.
    center.post("com.velbrook.korvane.findermenu.event", "not for this reader");
    emitNumber(poster.get(), kName);
    center.post(kName, "last, with 中文");
    ASSERT_TRUE(inbox.waitFor(3));
    // Joins the thread, so no handler call can still be under way below.
    reader.reset();

    // Nothing reaches the handler once the reader has gone.
    center.post(kName, "after");
    // That nothing comes cannot be waited for, so this leaves a stray call time to show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::lock_guard lock(inbox.mutex);
    EXPECT_EQ(inbox.received, (Received{"first", std::nullopt, "last, with 中文"}));
    // Shows that the handler did not run on the test's own thread.
    EXPECT_NE(inbox.thread, std::this_thread::get_id());
}

// The handler answers each request from the reader's thread; an observer elsewhere hears the
// answers as it hears any other center's posts, and a text the bus cannot carry is not sent. A
// reader started without answers has none to give.
TEST(BroadcastReaderTest, AHandlerAnswersOnAConnectionOfTheReadersOwn) {
    auto& bus = Testing::PrivateSessionBus::shared();
    GMainContext* context = g_main_context_new();
    const GLibHandles::Object<GDBusConnection> other(bus.connect());
    Received heard;
    std::vector<bool> sent;
    {
        DBusDistributedCenter center(other.get(), context);
        // The token is kept for the whole block, to hold the observation while answers are
        // awaited.
        const auto token = center.addObserver(
            kAnswer,
            [&heard](const std::optional<std::string>& object) { heard.push_back(object); });
        std::mutex mutex;
        auto started = BroadcastReader::start(
            bus.address(), kName,
            [&](std::optional<std::string_view> object, std::string_view,
                BroadcastReader::Answerer& answer) {
                const std::string text(object.value_or(""));
                // For "bad" the answer is the byte 0xff, which is not valid UTF-8, so the post is
                // refused and `ok` is false. For "one" it is "re: one".
                const bool ok = answer.post(kAnswer, text == "bad" ? "\xff" : "re: " + text);
                // `sent` is filled on the reader's thread, whereas `heard` is touched only by the
                // test's thread as it iterates the context.
                std::lock_guard lock(mutex);
                sent.push_back(ok);
            },
            BroadcastReader::Answers::onConnectionOfTheirOwn);
        ASSERT_TRUE(started) << started.reason();
        auto reader = std::move(started).value();
        Inbox silent;
        // The last argument is left at its default, Answers::none, so every answer this reader
        // tries has to be turned down. It hears the same requests as the first one.
        auto mute = BroadcastReader::start(
            bus.address(), kName,
            [&silent](std::optional<std::string_view>, std::string_view, auto& answer) {
                silent.add(answer.post(kAnswer, "unheard") ? "posted" : "not posted");
            });
        ASSERT_TRUE(mute) << mute.reason();
        for (const char* text : {"one", "bad", "two"})
            center.post(kName, text);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The observer runs only when this context is iterated, so the loop turns it without
        // blocking until two answers are in. "bad" yields none, hence two from three requests.
        while (heard.size() < 2 && std::chrono::steady_clock::now() < deadline)
            g_main_context_iteration(context, FALSE);
        // All three refusals are in before "last" is posted, so an "unheard" that had wrongly gone
        // out would be due ahead of the answer to "last".
        ASSERT_TRUE(silent.waitFor(3));
        // Anything posted would have come before an answer to a post made after it.
        center.post(kName, "last");
        while (heard.size() < 3 && std::chrono::steady_clock::now() < deadline)
            g_main_context_iteration(context, FALSE);
        // The answer to "last" can be heard before the handler has noted its result in `sent`.
        // Joining the thread makes sure the fourth entry is there and lets `sent` be read without
        // the lock.
        reader.reset();
        // The second reader works at its own pace, so its fourth request is waited for separately.
        ASSERT_TRUE(silent.waitFor(4));
        std::lock_guard lock(silent.mutex);
        EXPECT_EQ(silent.received, Received(4, std::string("not posted")));
    }
    g_main_context_unref(context);
    EXPECT_EQ(heard, (Received{"re: one", "re: two", "re: last"}));
    // Four requests give four results but only three answers heard; the false one is "bad".
    EXPECT_EQ(sent, (std::vector<bool>{true, false, true, true}));
}

// Lets the test choose the details freely, where a center's post carries only a window. The "@" in
// the format passes a ready-made dictionary, and a floating `details`, as a builder returns, is
// consumed by the call.
void emitWithDetails(GDBusConnection* connection, std::string_view name, const char* object,
                     GVariant* details) {
    g_dbus_connection_emit_signal(connection, nullptr,
                                  std::string(DBusDistributedCenter::objectPath).c_str(),
                                  std::string(DBusDistributedCenter::interfaceName).c_str(),
                                  std::string(DBusDistributedCenter::memberName).c_str(),
                                  g_variant_new("(sv@a{sv})", std::string(name).c_str(),
                                                g_variant_new_string(object), details),
                                  nullptr);
    g_dbus_connection_flush_sync(connection, nullptr, nullptr);
}

// The window a post names comes beside its object, untouched; details it does not know, or a
// window that is no string, leave only the object. GDBus observers take the object of either
// form of post.
TEST(BroadcastReaderTest, TheWindowAPostNamesComesBesideItsObject) {
    auto& bus = Testing::PrivateSessionBus::shared();
    const GLibHandles::Object<GDBusConnection> poster(bus.connect());
    GMainContext* context = g_main_context_new();
    std::vector<std::pair<std::string, std::string>> read;
    Received observed;
    {
        DBusDistributedCenter center(poster.get(), context);
        // Watches the same posts through GDBus, to show that the extra argument does not disturb
        // an observer that wants only the object.
        const auto token = center.addObserver(
            kName,
            [&observed](const std::optional<std::string>& object) { observed.push_back(object); });
        std::mutex mutex;
        auto started = BroadcastReader::start(
            bus.address(), kName,
            [&](std::optional<std::string_view> object, std::string_view parentWindow, auto&) {
                std::lock_guard lock(mutex);
                // Copied into strings, as both views end with the call. A missing object would
                // show up as "none".
                read.emplace_back(object.value_or("none"), parentWindow);
            });
        ASSERT_TRUE(started) << started.reason();
        auto reader = std::move(started).value();
        // Subscribed from the context: a turn of it puts the observer in place.
        g_main_context_iteration(context, FALSE);
        center.post(kName, "plain");
        center.post(kName, "from a window", "x11:3a00007");
        GVariantBuilder details;
        g_variant_builder_init(&details, G_VARIANT_TYPE("a{sv}"));
        // Looks like a window but stands under another key, so it must not be taken for one.
        g_variant_builder_add(&details, "{sv}", "unknown", g_variant_new_string("x11:1"));
        // The right key with a number for its value. Together with the entry above, this post must
        // read as having no window.
        g_variant_builder_add(&details, "{sv}", "parent-window", g_variant_new_uint32(7));
        emitWithDetails(poster.get(), kName, "odd details", g_variant_builder_end(&details));
        // Ending a builder uses it up, so it is initialised again for the next post.
        g_variant_builder_init(&details, G_VARIANT_TYPE("a{sv}"));
        // The unknown detail comes first here, so the reader has to walk past it to find the
        // window in the second entry.
        g_variant_builder_add(&details, "{sv}", "unknown", g_variant_new_int32(1));
        g_variant_builder_add(&details, "{sv}", "parent-window", g_variant_new_string("wayland:h"));
        emitWithDetails(poster.get(), kName, "after another", g_variant_builder_end(&details));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Waits for both sides, as the reader's thread and the GDBus observer proceed
        // independently. Only `read` is shared with another thread and needs the lock.
        const auto done = [&] {
            std::lock_guard lock(mutex);
            return read.size() >= 4 && observed.size() >= 4;
        };
        while (!done() && std::chrono::steady_clock::now() < deadline)
            g_main_context_iteration(context, FALSE);
        // Stops the thread, so `read` can be compared below without the lock.
        reader.reset();
    }
    g_main_context_unref(context);
    EXPECT_EQ(read,
              (std::vector<std::pair<std::string, std::string>>{{"plain", ""},
                                                                {"from a window", "x11:3a00007"},
                                                                {"odd details", ""},
                                                                {"after another", "wayland:h"}}));
    EXPECT_EQ(observed, (Received{"plain", "from a window", "odd details", "after another"}));
}

TEST(BroadcastReaderTest, ABusThatCannotBeReachedIsReported) {
    // Opening the connection fails before any thread is started, so the empty handler is never
    // called.
    const auto reader =
        BroadcastReader::start("unix:path=/nonexistent/bus", kName, [](auto, auto, auto&) {});
    ASSERT_FALSE(reader);
    EXPECT_FALSE(reader.reason().empty());
}

}  // namespace
}  // namespace KorvaneLinux
