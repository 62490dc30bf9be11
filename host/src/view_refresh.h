// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// GNOME Files shows an item as hidden or not by what it read of the folder's ".hidden" list, and
// looks at an item again when the item changes, not when the list does. So after the list is
// rewritten each item it names is marked as changed: its times are set to what they are, which
// changes nothing but makes the kernel report a change of its attributes to whoever watches
// the folder.
namespace KorvaneHost::ViewRefresh {

// Items that are gone or not the user's are passed over.
void markChanged(const std::vector<std::string>& paths);

}  // namespace KorvaneHost::ViewRefresh
