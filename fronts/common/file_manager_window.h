// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace KorvaneFinderSync {

// The window a menu was asked for, as its file manager lets the front reach it: the things each
// file manager does its own way, which the host, outside the file manager, cannot do for it.
// Main thread only; a window that has closed since does nothing.
class FileManagerWindow {
  public:
    virtual ~FileManagerWindow() = default;

    // Turns on showing hidden items with the file manager's own setting, the one its own menu
    // changes, and no other program's; false when it could not, and the host is asked instead.
    virtual bool showHiddenItems() = 0;

    // Whether the window shows hidden items already, by the file manager's own setting; a
    // window that cannot tell says no, and its menu offers Show Hidden Items as ever.
    virtual bool showsHiddenItems() { return false; }

    // The host is about to rewrite the ".hidden" lists of the folders that hold `items`. A file
    // manager that looks at the list only when it loads a folder is made to load the shown one
    // again once a list has changed; one that notices by itself does nothing.
    virtual void reloadWhenHiddenListsChange(const std::vector<std::string>& items) = 0;

    // The window as a parent-window text ("x11:" and its id in hexadecimal, or "wayland:" and
    // an exported handle), for the host to put its dialogs about a click over it; empty when it
    // cannot be named.
    virtual std::string parentWindow() { return {}; }
};

}  // namespace KorvaneFinderSync
