// SPDX-License-Identifier: MIT
#include "fronts/common/hidden_list_watch.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "linux/glib_handles.h"

namespace KorvaneFinderSync {
namespace {

namespace GLibHandles = KorvaneLinux::GLibHandles;

// Long enough for a host that is busy with an earlier click.
constexpr std::chrono::seconds kListPatience{10};
// The first look happens at once and the others follow a second apart, so the twelfth comes about
// eleven seconds after the change.
constexpr int kLooksForTheList = 12;

// Lives on the heap while looks remain: the repeating timeout holds the only pointer to it, and
// lookAgain deletes it after the last one.
struct PendingLook {
    std::vector<std::string> items;
    std::function<void()> seen;
    int looks = 0;
};

bool seenOrLastLook(PendingLook& pending) {
    // The count is tested first, so the twelfth look does not query the files at all: it calls
    // `seen` whatever GLib still reports.
    if (++pending.looks < kLooksForTheList && !processSeesLists(pending.items))
        return false;
    pending.seen();
    return true;
}

gboolean lookAgain(gpointer data) {
    auto* pending = static_cast<PendingLook*>(data);
    if (!seenOrLastLook(*pending))
        return G_SOURCE_CONTINUE;
    delete pending;
    return G_SOURCE_REMOVE;
}

// Owns itself once watchHiddenLists has released it: the signal handlers and the timeout share one
// raw pointer, and whichever fires first frees it through end(). The monitors are held here
// because dropping the last reference to one would stop its reports.
struct Watch {
    std::vector<GLibHandles::Object<GFileMonitor>> monitors;
    std::function<void()> changed;
    guint patience = 0;
};

// Ends the watch: no monitor reports again, and `changed` has run at most once.
void end(Watch* watch) {
    // Matching on the data pointer removes the handler of each monitor, including those of folders
    // that did not change, before the Watch they point to is deleted.
    for (const auto& monitor : watch->monitors)
        g_signal_handlers_disconnect_by_data(monitor.get(), watch);
    if (watch->patience != 0)
        g_source_remove(watch->patience);
    delete watch;
}

void onEvent(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent event, gpointer data) {
    // A list written in place reports its end as well; before it the list may be half written.
    if (event == G_FILE_MONITOR_EVENT_CHANGED || event == G_FILE_MONITOR_EVENT_ATTRIBUTE_CHANGED ||
        event == G_FILE_MONITOR_EVENT_PRE_UNMOUNT)
        return;
    auto* watch = static_cast<Watch*>(data);
    // Moved out first because end() deletes the Watch that holds it. It runs last, when nothing of
    // this watch is left, so it may start a new one.
    auto changed = std::move(watch->changed);
    end(watch);
    if (changed)
        changed();
}

gboolean onPatienceOver(gpointer data) {
    auto* watch = static_cast<Watch*>(data);
    // This source is being dispatched and goes away through the return value below; with the id
    // cleared, end() does not remove it a second time.
    watch->patience = 0;
    end(watch);
    return G_SOURCE_REMOVE;
}

struct Item {
    std::string folder;
    std::string name;
};

// "/d/b" gives "/d" and "b", and "/a" gives "/" and "a". A path without a slash, or one ending in
// a slash such as "/d/", gives nothing, and the callers skip it.
std::optional<Item> split(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash + 1 == path.size())
        return std::nullopt;
    return Item{slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

// The root is special because its name already ends in the slash: appending to it would give
// "//.hidden".
std::string listPath(const std::string& folder) {
    return (folder == "/" ? std::string() : folder) + "/.hidden";
}

// The names a list holds, one a line, as GLib reads it.
std::unordered_set<std::string> listedNames(const std::string& folder) {
    std::unordered_set<std::string> names;
    gchar* contents = nullptr;
    // A list that is missing or cannot be read counts as empty, so its folder's items are then
    // expected not to be hidden.
    if (!g_file_get_contents(listPath(folder).c_str(), &contents, nullptr, nullptr))
        return names;
    const GLibHandles::Chars owned(contents);
    std::string_view rest(contents);
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        // Without a further newline `end` is npos and substr takes all that is left, so a last
        // line that lacks its newline still counts: "a\nb" gives both names.
        const std::string_view line = rest.substr(0, end);
        if (!line.empty())
            names.emplace(line);
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return names;
}

}  // namespace

std::vector<std::string> foldersOf(const std::vector<std::string>& items) {
    std::vector<std::string> folders;
    for (const std::string& path : items) {
        auto item = split(path);
        if (item && std::find(folders.begin(), folders.end(), item->folder) == folders.end())
            folders.push_back(std::move(item->folder));
    }
    return folders;
}

bool processSeesLists(const std::vector<std::string>& items) {
    std::unordered_map<std::string, std::unordered_set<std::string>> lists;
    for (const std::string& path : items) {
        const auto item = split(path);
        if (!item || item->name.starts_with("."))
            continue;
        // Each folder's list is read once per call and shared by its items, so they are all
        // compared with the same contents.
        auto list = lists.find(item->folder);
        if (list == lists.end())
            list = lists.emplace(item->folder, listedNames(item->folder)).first;
        // The query does not follow symbolic links: the list names the link, so the link's own
        // hidden state is what counts.
        const GLibHandles::Object<GFile> file(g_file_new_for_path(path.c_str()));
        const GLibHandles::Object<GFileInfo> info(
            g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_IS_HIDDEN,
                              G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, nullptr));
        if (!info)
            continue;
        if (static_cast<bool>(g_file_info_get_is_hidden(info.get())) !=
            list->second.contains(item->name))
            return false;
    }
    return true;
}

void whenListsChangeAndAreSeen(const std::vector<std::string>& items, std::function<void()> seen) {
    // `items = items` makes a non-const copy. A plain capture of the const reference would be a
    // const member, and the std::move below would quietly copy it.
    watchHiddenLists(
        foldersOf(items), kListPatience, [items = items, seen = std::move(seen)]() mutable {
            auto pending =
                std::make_unique<PendingLook>(PendingLook{std::move(items), std::move(seen)});
            // The timeout takes ownership only when the first look was not enough; otherwise the
            // unique_ptr frees the pending look here.
            if (!seenOrLastLook(*pending))
                g_timeout_add_seconds(1, lookAgain, pending.release());
        });
}

void markChanged(const std::vector<std::string>& items) {
    for (const std::string& path : items) {
        // lstat reads the times of a link itself, matching the AT_SYMLINK_NOFOLLOW below; stat
        // would put the times of the link's target on the link.
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0)
            continue;
        // Both times, as the kernel reports a change of attributes only when both are set.
        const struct timespec times[2] = {info.st_atim, info.st_mtim};
        ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
}

void watchHiddenLists(const std::vector<std::string>& folders, std::chrono::seconds patience,
                      std::function<void()> changed) {
    auto watch = std::make_unique<Watch>();
    watch->changed = std::move(changed);
    for (const std::string& folder : folders) {
        const GLibHandles::Object<GFile> list(g_file_new_for_path(listPath(folder).c_str()));
        GLibHandles::Object<GFileMonitor> monitor(
            g_file_monitor_file(list.get(), G_FILE_MONITOR_NONE, nullptr, nullptr));
        if (monitor)
            watch->monitors.push_back(std::move(monitor));
    }
    // With no folders, or none that could be monitored, the Watch is freed here, no timeout starts
    // and `changed` is never called.
    if (watch->monitors.empty())
        return;
    // From here on end() is what frees the Watch, so the pointer must not be used after either
    // callback has run.
    Watch* watching = watch.release();
    for (const auto& monitor : watching->monitors)
        g_signal_connect(monitor.get(), "changed", G_CALLBACK(onEvent), watching);
    watching->patience =
        g_timeout_add_seconds(static_cast<guint>(patience.count()), onPatienceOver, watching);
}

}  // namespace KorvaneFinderSync
