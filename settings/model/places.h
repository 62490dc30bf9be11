// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "menu_kit/config/linux_file_manager.h"

namespace KorvaneSettings {

// A path as the user knows it: the home folder written as "~", as the file managers and the
// shell show it. Paths outside the home folder are left as they are.
std::string homeRelative(const std::string& path, const std::string& home);

// A path where only the place matters, not the way there: home-relative, and with the folders
// between the first and the last two left out ("~/Library/…/Korvane/finder-menu.json").
std::string shortPlace(const std::string& path, const std::string& home);

// The Linux file queries with the home folder known by a name of the user's language ("Home"),
// as the file managers list it, instead of the login name its path ends in.
class SettingsFileManager : public FinderMenuKit::LinuxFileManager {
  public:
    explicit SettingsFileManager(std::string homeName,
                                 Environment environment = processEnvironment);

    std::string displayName(const std::string& path) override;

  private:
    std::string homeName_;
};

}  // namespace KorvaneSettings
