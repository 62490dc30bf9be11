// SPDX-License-Identifier: MIT
#include "host/src/request_listener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "linux/dbus_distributed_center.h"
#include "linux/glib_handles.h"
#include "linux/testing/private_session_bus.h"
#include "menu_kit/messaging/finder_menu_contract.h"
#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/finder_message_signing.h"
#include "menu_kit/text/uuid.h"

namespace KorvaneHost {
namespace {

using KorvaneLinux::ParentWindow;
using Delivered = std::vector<std::pair<std::string, std::optional<ParentWindow>>>;

// The window a poster names travels over the bus beside the request and reaches the main thread
// with it, read strictly: a name in any other form is as if none were given, and the request
// still goes its way.
TEST(RequestListenerTest, ARequestArrivesWithTheWindowItsPosterNamedInTheStrictFormOnly) {
    auto& bus = KorvaneLinux::Testing::PrivateSessionBus::shared();
    const KorvaneLinux::GLibHandles::Object<GDBusConnection> poster(bus.connect());
    GMainContext* context = g_main_context_new();
    Delivered delivered;
    {
        KorvaneLinux::DBusDistributedCenter center(poster.get(), nullptr);
        auto started = RequestListener::start(
            bus.address(), context, std::string(32, 'k'),
            // None of these is sealed, so none is answered on the reader.
            [](std::string_view, const std::optional<ParentWindow>&,
               KorvaneLinux::BroadcastReader::Answerer&) {},
            [&delivered](const std::string& text, const std::optional<ParentWindow>& parent) {
                delivered.emplace_back(text, parent);
            },
            std::make_shared<RefusalSummary>());
        ASSERT_TRUE(started) << started.reason();
        const auto listener = std::move(started).value();
        const auto name = FinderMenuKit::FinderMenuContract::requestNotificationName;
        center.post(name, "one", "x11:3a00007");
        center.post(name, "two");
        center.post(name, "three", "x11:3a00007 --help");
        center.post(name, "four", "wayland:a-handle");
        center.post(name, "five", "x11:0x1");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (delivered.size() < 5 && std::chrono::steady_clock::now() < deadline)
            g_main_context_iteration(context, FALSE);
    }
    g_main_context_unref(context);
    EXPECT_EQ(delivered, (Delivered{{"one", ParentWindow::x11(0x3a00007)},
                                    {"two", std::nullopt},
                                    {"three", std::nullopt},
                                    {"four", ParentWindow::parse("wayland:a-handle")},
                                    {"five", std::nullopt}}));
}

// The bound is the longest click the extension can write, and close to it: any more and the host
// would refuse the extension's own clicks, much less and it would read forgeries it need not.
TEST(RequestListenerTest, TheLongestClickTheExtensionCanWriteIsWithinTheSizeBound) {
    namespace Codec = FinderMenuKit::FinderMessageCodec;
    using FinderMenuKit::FinderClickPayload;
    using FinderMenuKit::FinderMessage;
    const std::string longestPath = "/" + std::string(PATH_MAX - 2, '\x01');
    FinderClickPayload payload;
    payload.action = FinderClickPayload::Action::showHiddenItems;
    payload.itemID = FinderMenuKit::UUID::random();
    payload.selectedPaths.assign(FinderMenuKit::FinderMenuContract::maxSelectedPaths, longestPath);
    payload.targetPath = longestPath;
    payload.skipConfirmation = true;
    payload.isTruncated = true;
    const std::string text = Codec::encode(FinderMenuKit::FinderMessageSigning::sealed(
        FinderMessage(FinderMessage::Kind::click, payload, std::numeric_limits<std::int64_t>::min(),
                      FinderMenuKit::UUID::random().uuidString()),
        std::string(32, 'k')));
    EXPECT_LE(text.size(), RequestListener::maxRequestBytes);
    EXPECT_GT(text.size(), RequestListener::maxRequestBytes - RequestListener::clickEnvelopeBytes);
}

// A text one byte over the bound is refused for its size, although it is no JSON at all: had
// anything parsed it first, it would be refused as not a message, or delivered to the main
// thread for decoding. The same text at the bound is let through to be decoded.
TEST(RequestListenerTest, ARequestOverTheBoundIsRefusedForItsSizeBeforeAnythingParsesIt) {
    auto& bus = KorvaneLinux::Testing::PrivateSessionBus::shared();
    const KorvaneLinux::GLibHandles::Object<GDBusConnection> poster(bus.connect());
    GMainContext* context = g_main_context_new();
    std::vector<std::size_t> deliveredSizes;
    const auto refusals = std::make_shared<RefusalSummary>();
    {
        KorvaneLinux::DBusDistributedCenter center(poster.get(), nullptr);
        auto started = RequestListener::start(
            bus.address(), context, std::string(32, 'k'),
            [](std::string_view, const std::optional<ParentWindow>&,
               KorvaneLinux::BroadcastReader::Answerer&) {},
            [&deliveredSizes](const std::string& text, const std::optional<ParentWindow>&) {
                deliveredSizes.push_back(text.size());
            },
            refusals);
        ASSERT_TRUE(started) << started.reason();
        const auto listener = std::move(started).value();
        const auto name = FinderMenuKit::FinderMenuContract::requestNotificationName;
        center.post(name, std::string(RequestListener::maxRequestBytes + 1, '{'));
        center.post(name, std::string(RequestListener::maxRequestBytes, '{'));
        // The reader takes them in order: once the second is delivered, the first was sorted.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (deliveredSizes.empty() && std::chrono::steady_clock::now() < deadline)
            g_main_context_iteration(context, FALSE);
    }
    g_main_context_unref(context);
    EXPECT_EQ(deliveredSizes, std::vector<std::size_t>{RequestListener::maxRequestBytes});
    EXPECT_EQ(refusals->takeLines(),
              std::vector<std::string>{"refused 1 message in the last 10 s: too large"});
}

}  // namespace
}  // namespace KorvaneHost
