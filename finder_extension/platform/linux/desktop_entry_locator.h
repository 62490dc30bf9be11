// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Finds installed applications by their desktop entry, the way the desktop does: the first
// "applications/<id>.desktop" in $XDG_DATA_HOME, then in each of $XDG_DATA_DIRS. The variables
// are read on every call (GLib caches its own copy for the life of the process), so a program
// that changes them, a test for one, is answered by the new value.
namespace KorvaneFinderSync::DesktopEntryLocator {

// The data directories in search order: $XDG_DATA_HOME (default ~/.local/share), then
// $XDG_DATA_DIRS (default /usr/local/share:/usr/share); relative entries are skipped.
std::vector<std::string> dataDirectories();

// The path of the desktop entry `<desktopID>.desktop` that the desktop would use, or nothing
// when none exists, or when the one that wins is marked Hidden (deleted by the user).
std::optional<std::string> find(std::string_view desktopID);

}  // namespace KorvaneFinderSync::DesktopEntryLocator
