// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "menu_kit/config/file_manager_service.h"
#include "menu_kit/text/uuid.h"

namespace FinderMenuKit {

// A folder that the common-directories submenu offers.
struct CommonDirectory {
    UUID id;
    std::string name;
    std::string path;
    std::string symbol;

    // Desktop, documents, downloads and "/Applications" when they exist, then the home folder
    // always; each with a new id.
    static std::vector<CommonDirectory> standardDirectories(FileManagerService& fileManager);

    friend bool operator==(const CommonDirectory& a, const CommonDirectory& b);
};

inline std::vector<CommonDirectory> standardDirectories(FileManagerService& fileManager) {
    return CommonDirectory::standardDirectories(fileManager);
}

}  // namespace FinderMenuKit
