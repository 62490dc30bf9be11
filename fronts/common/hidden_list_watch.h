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

}  // namespace KorvaneFinderSync
