// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

#include "menu_kit/config/file_manager_service.h"
#include "menu_kit/config/finder_menu_config.h"
#include "settings/model/record_validation.h"

namespace KorvaneSettings {

// The configuration as the window edits it: every change is checked before it is taken, so the
// value held here is always one the window may save. Indices are positions in the lists; one
// out of range changes nothing.
class EditableConfig {
  public:
    EditableConfig(FinderMenuKit::FinderMenuConfig config, ProgramCheck programExists);

    const FinderMenuKit::FinderMenuConfig& config() const { return config_; }

    void setActionEnabled(FinderMenuKit::FinderActionID id, bool enabled);
    // The master switch: off, the file manager shows no menu at all.
    void setMenuEnabled(bool enabled) { config_.isEnabled = enabled; }

    EditOutcome addApp(FinderMenuKit::ExternalApp app);
    EditOutcome replaceApp(std::size_t index, FinderMenuKit::ExternalApp app);
    bool removeApp(std::size_t index);
    // Moves the record at `from` so that it stands at `to`; false when nothing moved.
    bool moveApp(std::size_t from, std::size_t to);

    EditOutcome addNewFileType(FinderMenuKit::NewFileType type);
    bool setNewFileTypeEnabled(std::size_t index, bool enabled);
    bool removeNewFileType(std::size_t index);

    EditOutcome addDirectory(FinderMenuKit::CommonDirectory directory);
    EditOutcome renameDirectory(std::size_t index, const std::string& name);
    bool removeDirectory(std::size_t index);
    bool moveDirectory(std::size_t from, std::size_t to);
    // The standard folders in place of the list; the rest of the configuration stays.
    void resetDirectories(FinderMenuKit::FileManagerService& fileManager);

    void resetToDefaults(FinderMenuKit::FileManagerService& fileManager);

  private:
    FinderMenuKit::FinderMenuConfig config_;
    ProgramCheck programExists_;
};

}  // namespace KorvaneSettings
