// SPDX-License-Identifier: MIT
#pragma once

#include <adwaita.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menu_kit/config/linux_file_manager.h"
#include "settings/model/config_document.h"
#include "settings/model/editable_config.h"
#include "settings/model/places.h"
#include "settings/model/preset_provider.h"

namespace KorvaneSettings {

// The window and what its pages share: the document, the configuration being edited, and the
// one way a change is kept (`apply`). Every change is saved at once, as GNOME's settings are.
class SettingsWindow {
  public:
    SettingsWindow(AdwApplication* application, ConfigDocument document,
                   std::unique_ptr<PresetProvider> presets);

    GtkWindow* window() const { return window_; }
    void showPage(const std::string& name);

    // The configuration being edited; none while the file does not read.
    EditableConfig* editable() { return editable_ ? &*editable_ : nullptr; }
    const PresetProvider& presets() const { return *presets_; }
    FinderMenuKit::FileManagerService& fileManager() { return fileManager_; }

    // Runs the edit on the configuration and saves the result. An edit that refuses (gives a
    // refusal) or a save that fails leaves the configuration as the file has it.
    std::optional<Refusal> apply(
        const std::function<std::optional<Refusal>(EditableConfig&)>& edit);
    void change(const std::function<void(EditableConfig&)>& edit);

    void toast(const std::string& text);

    // Each page registers how it redraws itself from the configuration.
    void addRefresh(std::function<void()> refresh) { refreshes_.push_back(std::move(refresh)); }
    void refreshSoon();

    void confirm(const std::string& heading, const std::string& body, const std::string& verb,
                 std::function<void()> action);

  private:
    void build(AdwApplication* application);
    void reload();
    // Reads the file again where another program changed it, so the window shows what the file
    // holds and a save never undoes that program's change.
    void followFile();
    void offerStartingOver();
    void askToReset();
    void showAbout();
    GtkWidget* primaryMenu();

    ConfigDocument document_;
    std::unique_ptr<PresetProvider> presets_;
    SettingsFileManager fileManager_;
    std::optional<EditableConfig> editable_;
    std::vector<std::function<void()>> refreshes_;
    GtkWindow* window_ = nullptr;
    AdwViewStack* stack_ = nullptr;
    GtkStack* content_ = nullptr;  // the pages, or what to do while the file does not read
    AdwToastOverlay* toasts_ = nullptr;
    guint refreshSource_ = 0;
    GFileMonitor* monitor_ = nullptr;  // the configuration file; lives as long as the window
};

// The pages, each added to the stack under its name.
void addActionsPage(SettingsWindow& settings, AdwViewStack* stack);
void addAppsPage(SettingsWindow& settings, AdwViewStack* stack);
void addNewFilePage(SettingsWindow& settings, AdwViewStack* stack);
void addFoldersPage(SettingsWindow& settings, AdwViewStack* stack);

}  // namespace KorvaneSettings
