#pragma once

#include "fronts/common/file_manager_window.h"

namespace KorvaneFinderSync {

// The window of a file manager that passes none with its requests (GNOME Files): only its
// setting can be reached, and it sees a changed ".hidden" list by itself once the host has
// marked the items.
class SettingOnlyWindow final : public FileManagerWindow {
  public:
    explicit SettingOnlyWindow(bool (*showHidden)()) : showHidden_(showHidden) {}

    bool showHiddenItems() override { return showHidden_ != nullptr && showHidden_(); }
    void reloadWhenHiddenListsChange(const std::vector<std::string>&) override {}

  private:
    bool (*showHidden_)() = nullptr;
};

}  // namespace KorvaneFinderSync
