#include "finder_extension/platform/linux/mount_root_tracker.h"

#include <gtest/gtest.h>

namespace KorvaneFinderSync {
namespace {

std::optional<FileURL> urlAt(const VolumeEvent& event, std::string_view key) {
    if (!event.userInfo)
        return std::nullopt;
    const auto found = event.userInfo->find(std::string(key));
    if (found == event.userInfo->end())
        return std::nullopt;
    return std::get<FileURL>(found->second);
}

const FileURL kUSB = FileURL::fromPath("/media/alice/USB", true);
const FileURL kRenamed = FileURL::fromPath("/media/alice/Backup", true);

TEST(MountRootTrackerTest, ARenameThatMovesTheRootNamesTheRootItReplaced) {
    MountRootTracker tracker;
    int mount = 0;
    const auto added = tracker.added(&mount, kUSB);
    EXPECT_EQ(added.name, VolumeEventName::didMount);
    EXPECT_EQ(urlAt(added, volumeURLKey), kUSB);

    const auto sameRoot = tracker.changed(&mount, kUSB);
    EXPECT_EQ(sameRoot.name, VolumeEventName::didRenameVolume);
    EXPECT_EQ(urlAt(sameRoot, volumeURLKey), kUSB);
    EXPECT_EQ(urlAt(sameRoot, volumeOldURLKey), std::nullopt);

    const auto moved = tracker.changed(&mount, kRenamed);
    EXPECT_EQ(urlAt(moved, volumeURLKey), kRenamed);
    EXPECT_EQ(urlAt(moved, volumeOldURLKey), kUSB);

    // The removal names the root that was announced last.
    const auto removed = tracker.removed(&mount, std::nullopt);
    EXPECT_EQ(removed.name, VolumeEventName::didUnmount);
    EXPECT_EQ(urlAt(removed, volumeURLKey), kRenamed);
}

TEST(MountRootTrackerTest, AMountWithoutALocalRootCarriesNoUserInfo) {
    MountRootTracker tracker;
    int mount = 0;
    EXPECT_FALSE(tracker.added(&mount, std::nullopt).userInfo);
    EXPECT_FALSE(tracker.removed(&mount, std::nullopt).userInfo);
}

}  // namespace
}  // namespace KorvaneFinderSync
