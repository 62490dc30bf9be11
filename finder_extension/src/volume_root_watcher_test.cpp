// SPDX-License-Identifier: MIT
#include "finder_extension/src/volume_root_watcher.h"

#include <gtest/gtest.h>

#include "finder_extension/platform/sim/sim_platform.h"

namespace KorvaneFinderSync {
namespace {

FileURL volume(const std::string& name) {
    return FileURL::fromPath("/Volumes/" + name, true);
}
const FileURL kRoot = FileURL::fromPath("/", true);

class VolumeRootWatcherTest : public ::testing::Test {
  protected:
    Sim::SimPlatform sim;
    std::shared_ptr<VolumeRootWatcher> watcher;

    void start(std::vector<FileURL> mounted = {}) {
        for (const auto& url : mounted)
            sim.fileSystem->addVolume(url);
        watcher = std::make_shared<VolumeRootWatcher>(sim.workspace, sim.fileSystem,
                                                      sim.finderController, sim.mainQueue);
        watcher->start();
    }

    void deliver(VolumeEventName name, std::optional<UserInfoValue> url,
                 std::optional<UserInfoValue> oldURL = std::nullopt) {
        VolumeEvent event;
        event.name = name;
        event.userInfo.emplace();
        if (url)
            event.userInfo->emplace(std::string(volumeURLKey), *url);
        if (oldURL)
            event.userInfo->emplace(std::string(volumeOldURLKey), *oldURL);
        sim.workspace->deliver(event);
        sim.mainQueue->runUntilIdle();
    }

    std::vector<std::set<FileURL>> published() { return sim.finderController->publishedSets(); }
};

TEST_F(VolumeRootWatcherTest, TheFirstScanPublishesTheRootAndTheVisibleVolumes) {
    sim.fileSystem->addVolume(volume("Hidden"), true);
    start({volume("USB")});
    ASSERT_EQ(published().size(), 1u);
    EXPECT_EQ(published()[0], (std::set<FileURL>{kRoot, volume("USB")}));
}

TEST_F(VolumeRootWatcherTest, AScanThatFindsOnlyTheRootPublishesNothing) {
    start();
    EXPECT_TRUE(published().empty());
    EXPECT_EQ(watcher->roots(), std::set<FileURL>{kRoot});
}

TEST_F(VolumeRootWatcherTest, EventsThatChangeNothingSendNothing) {
    start({volume("USB")});
    deliver(VolumeEventName::didMount, volume("USB"));
    deliver(VolumeEventName::didUnmount, volume("Absent"));
    // The same path without the directory slash is another URL, so it is not the mounted one.
    deliver(VolumeEventName::didUnmount, FileURL::fromPath("/Volumes/USB", false));
    EXPECT_EQ(published().size(), 1u);
}

TEST_F(VolumeRootWatcherTest, MountUnmountAndRenameAdjustTheSet) {
    start({volume("USB")});
    // The event path does not filter, so a hidden volume named by an event is added.
    deliver(VolumeEventName::didMount, volume("Hidden"));
    deliver(VolumeEventName::didRenameVolume, volume("Stick"), volume("USB"));
    deliver(VolumeEventName::didUnmount, volume("Hidden"));
    // Without the old URL a rename can only add the new one.
    deliver(VolumeEventName::didRenameVolume, volume("Stick2"));
    const std::vector<std::set<FileURL>> expected = {
        {kRoot, volume("USB")},
        {kRoot, volume("USB"), volume("Hidden")},
        {kRoot, volume("Stick"), volume("Hidden")},
        {kRoot, volume("Stick")},
        {kRoot, volume("Stick"), volume("Stick2")},
    };
    EXPECT_EQ(published(), expected);
}

TEST_F(VolumeRootWatcherTest, AnEventWithoutAURLRescans) {
    start({volume("USB")});
    // Listing fails: the candidate is what is published plus the root, which changes nothing.
    sim.fileSystem->setVolumeListingFails(true);
    deliver(VolumeEventName::didMount, std::nullopt);
    deliver(VolumeEventName::didUnmount, std::string("not a URL"));
    EXPECT_EQ(published().size(), 1u);

    // The scan replaces whatever the event would have changed.
    sim.fileSystem->setVolumeListingFails(false);
    sim.fileSystem->removeVolume(volume("USB"));
    sim.fileSystem->addVolume(volume("Disk"));
    deliver(VolumeEventName::didRenameVolume, std::string("garbage"), volume("Disk"));
    ASSERT_EQ(published().size(), 2u);
    EXPECT_EQ(published()[1], (std::set<FileURL>{kRoot, volume("Disk")}));

    VolumeEvent noUserInfo;
    noUserInfo.name = VolumeEventName::didMount;
    sim.fileSystem->addVolume(volume("Late"));
    sim.workspace->deliver(noUserInfo);
    sim.mainQueue->runUntilIdle();
    EXPECT_EQ(published().back(), (std::set<FileURL>{kRoot, volume("Disk"), volume("Late")}));
}

TEST_F(VolumeRootWatcherTest, EventsAfterTheWatcherIsGoneAreDropped) {
    start();
    VolumeEvent event;
    event.name = VolumeEventName::didMount;
    event.userInfo = std::map<std::string, UserInfoValue>{{std::string(volumeURLKey), volume("A")}};
    sim.workspace->deliver(event);
    sim.mainQueue->runUntilIdle();
    ASSERT_EQ(published().size(), 1u);

    VolumeEvent second = event;
    second.userInfo->at(std::string(volumeURLKey)) = volume("B");
    sim.workspace->deliver(second);
    ASSERT_TRUE(sim.mainQueue->runNext());  // the handler has run; its change waits in the queue
    sim.workspace->deliver(second);         // and this one's handler has not run yet
    watcher.reset();
    sim.mainQueue->runUntilIdle();
    EXPECT_EQ(published().size(), 1u);
}

}  // namespace
}  // namespace KorvaneFinderSync
