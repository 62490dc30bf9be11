// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/mount_root_tracker.h"

#include <gtest/gtest.h>

namespace KorvaneFinderSync {
namespace {

// "mount /media/a" or "unmount /media/a": an event as its name and volume URL's path.
std::vector<std::string> described(const std::vector<VolumeEvent>& events) {
    std::vector<std::string> lines;
    for (const auto& event : events) {
        std::string line = event.name == VolumeEventName::didUnmount ? "unmount " : "mount ";
        // Replaces the "mount " that the line above gives to every name but didUnmount.
        if (event.name == VolumeEventName::didRenameVolume)
            line = "rename ";
        // An event without userInfo makes value() throw, so the rescan event of a first update
        // cannot be described here.
        const auto& url = std::get<FileURL>(event.userInfo.value().at(std::string(volumeURLKey)));
        EXPECT_EQ(event.userInfo->count(std::string(volumeOldURLKey)), 0u);
        // Rebuilding the URL from its own path with the flag set shows that the tracker made it as
        // a folder's.
        EXPECT_EQ(url, FileURL::fromPath(url.path(), true)) << "a folder's URL";
        lines.push_back(line + url.path());
    }
    return lines;
}

// One tracker runs through the whole table, so a row's events depend on the row before it, and
// moving a row changes what its neighbours should expect.
TEST(MountRootTrackerTest, TheFirstChangeAsksForAScanAndEachLaterOneGivesWhatWentThenWhatCame) {
    MountRootTracker tracker;
    const auto first = tracker.update({"/", "/media/alice/USB", "/home"});
    // Stops the test here if there is no event, since first[0] is read next.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].name, VolumeEventName::didMount);
    EXPECT_FALSE(first[0].userInfo) << "no volume: the listeners scan afresh";

    using Lines = std::vector<std::string>;
    const struct {
        std::vector<std::string> table;
        Lines events;
    } steps[] = {
        {{"/", "/media/alice/USB", "/home"}, {}},
        {{"/home", "/", "/media/alice/USB"}, {}},  // the same roots in another order
        {{"/", "/home"}, {"unmount /media/alice/USB"}},
        {{"/", "/home", "/media/alice/Backup", "/media/alice/Backup"},
         {"mount /media/alice/Backup"}},
        // Mounted elsewhere: the old root goes, the new one comes.
        {{"/", "/home", "/run/media/alice/Backup"},
         {"unmount /media/alice/Backup", "mount /run/media/alice/Backup"}},
        {{"/"}, {"unmount /home", "unmount /run/media/alice/Backup"}},
    };
    // The last row goes from three roots to "/" alone, so two unmounts come, "/home" ahead of
    // "/run/media/alice/Backup" by path order.
    for (const auto& step : steps)
        EXPECT_EQ(described(tracker.update(step.table)), step.events);
}

}  // namespace
}  // namespace KorvaneFinderSync
