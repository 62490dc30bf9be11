// SPDX-License-Identifier: MIT
#include "host/src/view_refresh.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneHost {
namespace {

using FinderMenuKit::Testing::TemporaryDirectory;

// The names in `folder` that the kernel reports as changed in their attributes, as a file
// manager watching the folder hears of them.
std::set<std::string> attributeChanges(const std::string& folder,
                                       const std::vector<std::string>& marked) {
    // IN_NONBLOCK makes read fail once no event is left, which ends the loop below instead of
    // waiting for more.
    const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watcher, 0);
    EXPECT_GE(inotify_add_watch(watcher, folder.c_str(), IN_ATTRIB | IN_MODIFY), 0);
    // The watch must be in place first, as inotify tells only of changes made after it was added.
    ViewRefresh::markChanged(marked);
    std::set<std::string> names;
    // The events are read in place through a cast, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[4096];
    for (ssize_t length; (length = ::read(watcher, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + length;) {
            auto* event = reinterpret_cast<inotify_event*>(at);
            // An event about the watched folder itself has no name and a length of 0. IN_MODIFY is
            // watched but not counted.
            if ((event->mask & IN_ATTRIB) != 0 && event->len > 0)
                names.insert(event->name);
            // The length includes the nulls that pad the name, so this lands on the next event.
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watcher);
    return names;
}

TEST(ViewRefreshTest, MarkedItemsAreReportedAsChangedWithTheirTimesKept) {
    TemporaryDirectory temp;
    const std::string file = temp.write("a.txt", "a");
    const std::string folder = temp.makeDirectory("folder");
    // The target does not exist, so only marking the link itself can produce an event for it.
    ASSERT_EQ(::symlink("missing", (temp / "link").c_str()), 0);
    // The two times differ and have nanoseconds, so swapped or rounded times would show in the
    // checks below.
    const struct timespec old[2] = {{1000000000, 123456789}, {1000000001, 987654321}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), old, 0), 0);

    // The missing item is passed over without stopping the rest.
    EXPECT_EQ(attributeChanges(temp.path(), {file, folder, temp / "link", temp / "gone"}),
              (std::set<std::string>{"a.txt", "folder", "link"}));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_atim.tv_sec, old[0].tv_sec);
    EXPECT_EQ(info.st_atim.tv_nsec, old[0].tv_nsec);
    EXPECT_EQ(info.st_mtim.tv_sec, old[1].tv_sec);
    EXPECT_EQ(info.st_mtim.tv_nsec, old[1].tv_nsec);
}

}  // namespace
}  // namespace KorvaneHost
