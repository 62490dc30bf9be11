// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace KorvaneFinderSync {

// The folders that hold `items`, each once, in the order first met.
std::vector<std::string> foldersOf(const std::vector<std::string>& items);

// Whether GIO, in this process, says of each of `items` what its folder's ".hidden" list says
// now: hidden when listed. GLib keeps what it read of a list for a few seconds, and a file
// manager that loads the folder again within them still shows it as it was. Dot-files, which
// are hidden whatever the list says, and items that are gone are passed over.
bool processSeesLists(const std::vector<std::string>& items);

// Calls `changed` once, on the thread whose default main context is current at the call, when
// the ".hidden" list of one of `folders` is written, replaced or removed. A hide that changes no
// list writes none, so the watch also ends unheard after `patience`.
void watchHiddenLists(const std::vector<std::string>& folders, std::chrono::seconds patience,
                      std::function<void()> changed);

// Calls `seen` once, as above, when a list of the folders of `items` has changed and GLib in
// this process sees it: the look is repeated each second until GLib has let go of the list it
// read before (five to ten seconds after it read it), and `seen` is called after the last look
// in any case.
void whenListsChangeAndAreSeen(const std::vector<std::string>& items, std::function<void()> seen);

// Sets each item's times to what they are: nothing changes, but whoever watches its folder
// hears of a change of the item and looks at it again. Items that are gone are passed over.
void markChanged(const std::vector<std::string>& items);

}  // namespace KorvaneFinderSync
