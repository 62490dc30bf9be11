// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace FinderMenuKit {

enum class StandardUserFolder { desktop, documents, downloads };

// The few file-system queries that listing the standard directories needs. Locations are POSIX
// paths; turning platform locations into paths is the implementation's business.
class FileManagerService {
  public:
    virtual ~FileManagerService() = default;

    // Locations of a standard user folder in the user's domain; possibly none.
    virtual std::vector<std::string> locations(StandardUserFolder folder) = 0;

    virtual bool fileExists(const std::string& path) = 0;

    // The name shown to the user for the path.
    virtual std::string displayName(const std::string& path) = 0;

    virtual std::string homeDirectory() = 0;
};

}  // namespace FinderMenuKit
