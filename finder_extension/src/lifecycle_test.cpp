// SPDX-License-Identifier: MIT
// Construction of the principal class, its start-up job and the toolbar button.

#include <gtest/gtest.h>

#include "finder_extension/src/testing/extension_test_support.h"

namespace KorvaneFinderSync {
namespace {

namespace Contract = FinderMenuKit::FinderMenuContract;

// Runs FinderSyncDelegate on a simulated platform and checks what its constructor does at once,
// what waits for the main queue, and what the toolbar button offers. Tests that look between those
// first two steps build the delegate themselves and drain sim.mainQueue by hand; the others go
// through start(). Configuration, key, volumes and translations are put in place before the
// delegate exists. Results are read back from the simulated Finder controller and logger, or from
// the delegate itself.
class LifecycleTest : public ::testing::Test, public Testing::ExtensionFixture {};

TEST_F(LifecycleTest, ConstructionPublishesTheRootLogsAndLoadsTheFilesBeforeTheJob) {
    auto config = Testing::everythingEnabled();
    // The default has isEnabled true, so equality with this configuration further down shows that
    // the file was read.
    config.isEnabled = false;
    writeConfig(config);
    writeKey(Testing::kKey);
    delegate = std::make_unique<FinderSyncDelegate>(sim.platform());

    const std::vector<std::set<FileURL>> rootOnly = {{Testing::folder("/")}};
    EXPECT_EQ(sim.finderController->publishedSets(), rootOnly);
    const auto records = sim.logger->records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].message, "访达扩展已启动");
    EXPECT_EQ(records[0].level, LogLevel::defaultLevel);
    EXPECT_EQ(records[0].category, "menu");
    EXPECT_EQ(records[0].subsystem, "com.velbrook.korvane.finder-sync");
    EXPECT_EQ(records[1].message, "重读共享文件：密钥 32 字节");
    EXPECT_EQ(delegate->store().config(), config);

    // Nothing listens until the start-up job has run on the main queue: then a message that is
    // no message is refused.
    sim.distributedCenter->post(Contract::eventNotificationName, "x");
    // The message above was posted with no listener and is lost, not kept for later: draining the
    // queue runs the start-up job and still logs no refusal.
    sim.mainQueue->runUntilIdle();
    EXPECT_EQ(logLines("丢弃一条验签不过的消息").size(), 0u);
    sim.distributedCenter->post(Contract::eventNotificationName, "x");
    sim.mainQueue->runUntilIdle();
    EXPECT_EQ(logLines("丢弃一条验签不过的消息").size(), 1u);
    // logLines is asked by the unrendered format, while records() above holds rendered messages. A
    // second reading of the files would make this 2.
    EXPECT_EQ(logLines("重读共享文件：密钥 %ld 字节").size(), 1u) << "the files are as read";
    // The watcher's first scan found nothing but the root, so Finder heard of it once.
    EXPECT_EQ(sim.finderController->publishedSets(), rootOnly);
}

TEST_F(LifecycleTest, WithoutSharedFilesTheDefaultsStand) {
    start();
    const auto config = delegate->store().config();
    EXPECT_TRUE(config.isEnabled);
    EXPECT_EQ(config.disabledActions, FinderMenuKit::defaultDisabledActions());
    EXPECT_TRUE(config.apps.empty());
    EXPECT_EQ(config.newFileTypes.size(), 5u);
    EXPECT_TRUE(config.directories.empty());
    EXPECT_EQ(delegate->builtMenuSnapshot().items.size(), 0u);
}

// The job is still queued when the delegate goes away, so it must not reach into it. The
// constructor publishes one set and the job, having found the USB volume, a second.
TEST_F(LifecycleTest, TheStartUpJobDoesNotNeedTheDelegate) {
    sim.fileSystem->addVolume(Testing::folder("/Volumes/USB"));
    delegate = std::make_unique<FinderSyncDelegate>(sim.platform());
    delegate.reset();
    sim.mainQueue->runUntilIdle();
    EXPECT_EQ(sim.finderController->publishedSets().size(), 2u);
}

TEST_F(LifecycleTest, TheToolbarButton) {
    sim.localization->translate("Korvane的访达右键菜单", "Korvane's Finder menu");
    sim.images->addSymbol("bolt.fill");
    start();
    EXPECT_EQ(delegate->toolbarItemName(), "Korvane");
    EXPECT_EQ(delegate->toolbarItemToolTip(), "Korvane's Finder menu");

    const auto first = delegate->toolbarItemImage();
    const auto second = delegate->toolbarItemImage();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Pointers are compared: two calls give two separate image objects.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->name, "bolt.fill");
    EXPECT_TRUE(first->isTemplate);
    EXPECT_TRUE(second->isTemplate);

    sim.images->removeSymbol("bolt.fill");
    const auto empty = delegate->toolbarItemImage();
    // With the symbol gone the caller still gets an image, unnamed but marked as a template,
    // instead of null.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->name, "");
    EXPECT_TRUE(empty->isTemplate);
}

TEST_F(LifecycleTest, TheToolbarMenuIsTheToolbarSurface) {
    auto config = Testing::everythingEnabled();
    auto inMenuOnly = Testing::app("MenuOnly", "/Applications/M.app");
    inMenuOnly.showsOnToolbar = false;
    config.apps = {inMenuOnly, Testing::app("Both", "/Applications/B.app")};
    writeConfig(config);
    setHostRunning(true);
    start();
    // Kind 3 is the toolbar surface and kind 1 the folder's own, so one configuration yields two
    // different application lists.
    const auto toolbar = delegate->menu(3);
    EXPECT_EQ(entry(toolbar, "MenuOnly"), nullptr);
    EXPECT_NE(entry(toolbar, "Both"), nullptr);
    EXPECT_NE(entry(delegate->menu(1), "MenuOnly"), nullptr);
}

}  // namespace
}  // namespace KorvaneFinderSync
