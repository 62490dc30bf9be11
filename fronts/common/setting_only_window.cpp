// SPDX-License-Identifier: MIT
#include "fronts/common/setting_only_window.h"

#include "fronts/common/hidden_list_watch.h"

namespace KorvaneFinderSync {

void SettingOnlyWindow::reloadWhenHiddenListsChange(const std::vector<std::string>& items) {
    // The host marks the items too, as soon as it has written the list; GNOME Files may then
    // still read the list GLib kept, so they are marked again once GLib has let it go.
    whenListsChangeAndAreSeen(items, [items] { markChanged(items); });
}

}  // namespace KorvaneFinderSync
