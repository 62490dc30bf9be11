// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "menu_kit/config/external_app.h"
#include "menu_kit/config/external_app_preset.h"

namespace KorvaneSettings {

// Where the window's list of known terminals and editors comes from. A preset's bundleID is
// looked up as a desktop-entry id ("<bundleID>.desktop"); the window offers only presets that
// are installed.
class PresetProvider {
  public:
    virtual ~PresetProvider() = default;
    virtual std::vector<FinderMenuKit::ExternalAppPreset> presets() const = 0;
};

// The kit's own table.
class KitPresetProvider : public PresetProvider {
  public:
    std::vector<FinderMenuKit::ExternalAppPreset> presets() const override;
};

// The host's table of Linux terminals and editors, by their desktop-entry ids.
class LinuxPresetProvider : public PresetProvider {
  public:
    std::vector<FinderMenuKit::ExternalAppPreset> presets() const override;
};

// The desktop-entry id a preset is installed under.
std::string desktopIDOf(const FinderMenuKit::ExternalAppPreset& preset);

// The application for an installed desktop entry: started through its entry file with the
// selection ("{file}"), shown in the menu and on the toolbar.
FinderMenuKit::ExternalApp appFromDesktopEntry(const std::string& name,
                                               const std::string& desktopID,
                                               const std::string& entryPath, bool passesDirectory);

// The application for a chosen preset installed at `entryPath`: a Linux preset is started as
// `korvane-host config add-app --preset` starts it, with its own program and the arguments that
// open it in the chosen folder; any other through its desktop entry.
FinderMenuKit::ExternalApp appFromPreset(const FinderMenuKit::ExternalAppPreset& preset,
                                         const std::string& entryPath);

}  // namespace KorvaneSettings
