// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/displayed_mounts.h"

#include <gio/gunixmounts.h>

namespace KorvaneFinderSync {
namespace {

// GLib 2.84 renamed the mount entry's functions (and deprecated the old names, which the build
// treats as errors); the older GLib of other desktops has only the old ones.
#if GLIB_CHECK_VERSION(2, 84, 0)
GList* readMountTable() {
    return g_unix_mount_entries_get(nullptr);
}
bool shouldDisplay(GUnixMountEntry* mount) {
    return g_unix_mount_entry_guess_should_display(mount);
}
const char* mountPath(GUnixMountEntry* mount) {
    return g_unix_mount_entry_get_mount_path(mount);
}
void freeMount(gpointer mount) {
    g_unix_mount_entry_free(static_cast<GUnixMountEntry*>(mount));
}
#else
GList* readMountTable() {
    return g_unix_mounts_get(nullptr);
}
bool shouldDisplay(GUnixMountEntry* mount) {
    return g_unix_mount_guess_should_display(mount);
}
const char* mountPath(GUnixMountEntry* mount) {
    return g_unix_mount_get_mount_path(mount);
}
void freeMount(gpointer mount) {
    g_unix_mount_free(static_cast<GUnixMountEntry*>(mount));
}
#endif

}  // namespace

std::vector<std::string> displayedMountRoots() {
    std::vector<std::string> roots;
    GList* mounts = readMountTable();
    for (GList* item = mounts; item != nullptr; item = item->next) {
        auto* mount = static_cast<GUnixMountEntry*>(item->data);
        if (shouldDisplay(mount))
            roots.emplace_back(mountPath(mount));
    }
    g_list_free_full(mounts, freeMount);
    return roots;
}

}  // namespace KorvaneFinderSync
