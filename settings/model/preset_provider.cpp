// SPDX-License-Identifier: MIT
#include "settings/model/preset_provider.h"

#include "host/shared_state/linux_preset_app.h"
#include "host/shared_state/linux_presets.h"
#include "menu_kit/files/finder_placeholder.h"

namespace KorvaneSettings {

// Supplies presets and turns a chosen one into an application record. Both providers return the
// same preset type, so later steps need not know which table a preset came from. appFromPreset
// tries the host's own way of starting the program first and falls back to appFromDesktopEntry.
std::vector<FinderMenuKit::ExternalAppPreset> KitPresetProvider::presets() const {
    return FinderMenuKit::allPresets();
}

std::vector<FinderMenuKit::ExternalAppPreset> LinuxPresetProvider::presets() const {
    std::vector<FinderMenuKit::ExternalAppPreset> presets;
    // The fields are filled by position, which puts the desktop-entry id into bundleID, where
    // desktopIDOf and appFromPreset expect it.
    for (const auto& preset : KorvaneHost::linuxPresets())
        presets.push_back({preset.name, preset.desktopID, preset.passesDirectory});
    return presets;
}

std::string desktopIDOf(const FinderMenuKit::ExternalAppPreset& preset) {
    return preset.bundleID + ".desktop";
}

FinderMenuKit::ExternalApp appFromDesktopEntry(const std::string& name,
                                               const std::string& desktopID,
                                               const std::string& entryPath, bool passesDirectory) {
    FinderMenuKit::ExternalApp app;
    // Each call draws a new id, so the same entry converted twice gives two distinct records.
    app.id = FinderMenuKit::UUID::random();
    app.name = name;
    const std::string suffix = ".desktop";
    // "org.kde.konsole.desktop" and "org.kde.konsole" both end up as "org.kde.konsole".
    app.bundleID = desktopID.ends_with(suffix)
                       ? desktopID.substr(0, desktopID.size() - suffix.size())
                       : desktopID;
    app.path = entryPath;
    app.arguments = {std::string(FinderMenuKit::FinderPlaceholder::file)};
    app.passesDirectory = passesDirectory;
    app.showsInMenu = true;
    app.showsOnToolbar = true;
    return app;
}

FinderMenuKit::ExternalApp appFromPreset(const FinderMenuKit::ExternalAppPreset& preset,
                                         const std::string& entryPath) {
    if (const KorvaneHost::LinuxAppPreset* known = KorvaneHost::findLinuxPreset(preset.bundleID)) {
        // A known preset can still fail here, for instance when its program is not on PATH; the
        // entry file is used then.
        if (auto app = KorvaneHost::appFromLinuxPreset(*known)) {
            return std::move(app).value();
        }
    }
    return appFromDesktopEntry(preset.name, preset.bundleID, entryPath, preset.passesDirectory);
}

}  // namespace KorvaneSettings
