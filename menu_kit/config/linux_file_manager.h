// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "menu_kit/config/file_manager_service.h"

namespace FinderMenuKit {

// The file-system queries on a Linux desktop: the user folders come from the XDG user
// directories file, falling back to ~/Desktop, ~/Documents and ~/Downloads; the home folder
// from $HOME, then the password database; display names are last path components.
class LinuxFileManager : public FileManagerService {
  public:
    using Environment = std::function<std::optional<std::string>(const char* name)>;

    // The process environment by default; tests hand in their own.
    explicit LinuxFileManager(Environment environment = processEnvironment);

    std::vector<std::string> locations(StandardUserFolder folder) override;
    bool fileExists(const std::string& path) override;
    std::string displayName(const std::string& path) override;
    std::string homeDirectory() override;

    static std::optional<std::string> processEnvironment(const char* name);

  private:
    Environment environment_;
};

}  // namespace FinderMenuKit
