// SPDX-License-Identifier: MIT
#include "host/src/request_listener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "linux/dbus_distributed_center.h"
#include "linux/glib_handles.h"
#include "linux/testing/private_session_bus.h"
#include "menu_kit/messaging/finder_menu_contract.h"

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

}  // namespace
}  // namespace KorvaneHost
