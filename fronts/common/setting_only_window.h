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
    explicit SettingOnlyWindow(bool (*showHidden)()) : showHidden_(showHidden) {}

    bool showHiddenItems() override { return showHidden_ != nullptr && showHidden_(); }
    void reloadWhenHiddenListsChange(const std::vector<std::string>& items) override;

  private:
    bool (*showHidden_)() = nullptr;
};

}  // namespace KorvaneFinderSync
