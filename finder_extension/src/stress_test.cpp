// SPDX-License-Identifier: MIT
// Menus and clicks from several threads while the main queue keeps replacing the configuration
// and the key, and a stand-in host answers every request. Meant to run under ThreadSanitizer.

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "finder_extension/src/testing/extension_test_support.h"

namespace KorvaneFinderSync {
namespace {

using FinderMenuKit::FinderMessage;
namespace Codec = FinderMenuKit::FinderMessageCodec;
namespace Contract = FinderMenuKit::FinderMenuContract;
using namespace std::chrono_literals;

class StressTest : public ::testing::Test, public Testing::ExtensionFixture {};

std::vector<std::shared_ptr<PlatformMenuItem>> clickable(
    const std::shared_ptr<PlatformMenu>& menu) {
    std::vector<std::shared_ptr<PlatformMenuItem>> found;
    if (!menu)
        return found;
    for (const auto& item : menu->items) {
        if (item->hasAction)
            found.push_back(item);
        for (auto& inner : clickable(item->submenu))
            found.push_back(std::move(inner));
    }
    return found;
}

TEST_F(StressTest, MenusAndClicksOnManyThreadsWhileTheConfigurationAndKeyChange) {
    prepareReachableHost();
    sim.fileSystem->addDirectory("/w");
    std::vector<FileURL> selection;
    for (int i = 0; i < 5; ++i) {
        sim.fileSystem->writeFile("/w/f" + std::to_string(i), "", i == 3);
        selection.push_back(Testing::file("/w/f" + std::to_string(i)));
    }
    sim.finderController->setTarget(Testing::folder("/w"));
    select(selection);
    start();

    // The host answers every request it can read with an ack under the key of the moment.
    std::string hostKey = Testing::kKey;
    sim.distributedCenter->addObserver(
        Contract::requestNotificationName, [&](const std::optional<std::string>& text) {
            if (!text)
                return;
            if (auto request = Codec::decode(*text)) {
                FinderMessage ack(FinderMessage::Kind::ack, std::nullopt, sim.clock->nowMs(),
                                  request->id);
                sim.distributedCenter->post(
                    Contract::eventNotificationName,
                    Codec::encode(FinderMenuKit::FinderMessageSigning::sealed(ack, hostKey)));
            }
        });

    constexpr int kThreads = 4;
    constexpr int kRounds = 150;
    std::atomic<int> running{kThreads};
    std::atomic<int> menusShown{0};
    // The threads start once the first replacement is in, and the replacements go on once a menu
    // was shown: however the two cores are shared, some menus meet a configuration that shows
    // them, and every later replacement still races the threads.
    std::atomic<bool> firstReplacementIn{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // A menu kept from an earlier round, clicked after newer ones were built.
            std::optional<RenderedMenu> kept;
            while (!firstReplacementIn.load())
                std::this_thread::yield();
            for (int round = 0; round < kRounds; ++round) {
                const auto menu = delegate->menu(static_cast<MenuKind>((t + round) % 5));
                if (menu)
                    ++menusShown;
                const auto items = clickable(menu);
                if (!items.empty())
                    delegate->menuItemClicked(items[(t * 7 + round) % items.size()].get());
                if (round % 10 == 0)
                    delegate->menuItemClicked(std::int64_t{round});
                if (round % 5 == 0) {
                    if (auto rendered = delegate->renderMenu(static_cast<MenuKind>(round % 4))) {
                        ++menusShown;
                        kept = std::move(rendered);
                    }
                }
                if (kept && !kept->built.items.empty()) {
                    const auto count = static_cast<std::int64_t>(kept->built.items.size());
                    delegate->menuItemClicked(*kept, 1 + round % count);
                }
            }
            --running;
        });
    }

    int replacements = 0;
    while (running.load() > 0 || replacements < 100) {
        auto config = Testing::everythingEnabled();
        config.isEnabled = replacements % 7 != 6;
        for (int i = 0; i < replacements % 4; ++i)
            config.apps.push_back(Testing::app("App" + std::to_string(i),
                                               "/Applications/App" + std::to_string(i) + ".app"));
        writeConfig(config);
        if (replacements % 5 == 4) {
            deleteKey();
        } else {
            hostKey = Testing::kKey + std::to_string(replacements % 3);
            writeKey(hostKey);
        }
        hostPosts(FinderMessage::Kind::configChanged, "C" + std::to_string(replacements),
                  std::nullopt, hostKey);
        sim.eventFlags->setFlags(EventSourceState::combinedSession,
                                 replacements % 2 ? alternateKeyMask : 0);
        sim.mainQueue->advanceBy(500ms);
        if (replacements == 0) {
            firstReplacementIn = true;
            while (menusShown.load() == 0 && running.load() > 0)
                std::this_thread::yield();
        }
        ++replacements;
    }
    for (auto& thread : threads)
        thread.join();
    sim.mainQueue->advanceBy(10s);

    EXPECT_EQ(sim.mainQueue->pendingCount(), 0u);
    EXPECT_EQ(
        logLines("构建菜单 kind=%lu 选中 %ld 项，平铺 %ld 项，压轴 %ld 项，在此打开 %ld、新建 "
                 "%ld、常用目录 %ld")
            .size(),
        static_cast<std::size_t>(menusShown.load()));
    EXPECT_GT(menusShown.load(), 0);
    EXPECT_FALSE(requests().empty());
}

}  // namespace
}  // namespace KorvaneFinderSync
