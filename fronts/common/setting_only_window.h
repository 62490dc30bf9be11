// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "fronts/common/file_manager_window.h"

namespace KorvaneFinderSync {

// The window of a file manager that passes none with its requests (GNOME Files): only its
// setting can be reached. It looks at an item again when the item changes, so once a list has
// changed and GLib in its process sees the change, the items are marked as changed.
class SettingOnlyWindow final : public FileManagerWindow {
  public:
    // `activeWindow`, when given, names the file manager's active window (its menus open in the
    // window that has the focus) as a parent-window text.
    explicit SettingOnlyWindow(bool (*showHidden)(), std::string (*activeWindow)() = nullptr)
        : showHidden_(showHidden), activeWindow_(activeWindow) {}

    bool showHiddenItems() override { return showHidden_ != nullptr && showHidden_(); }
    void reloadWhenHiddenListsChange(const std::vector<std::string>& items) override;
    std::string parentWindow() override { return activeWindow_ != nullptr ? activeWindow_() : ""; }

  private:
    bool (*showHidden_)() = nullptr;
    std::string (*activeWindow_)() = nullptr;
};

}  // namespace KorvaneFinderSync
