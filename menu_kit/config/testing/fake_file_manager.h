// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "menu_kit/config/file_manager_service.h"

namespace FinderMenuKit::Testing {

// A file system made of a table of folder locations and a set of existing paths. Display names
// are marked so that a test sees they came from the service, not from the path.
class FakeFileManager : public FileManagerService {
  public:
    std::map<StandardUserFolder, std::vector<std::string>> folders;
    std::set<std::string> existing;
    std::string home = "/home/ada";

    std::vector<std::string> locations(StandardUserFolder folder) override {
        const auto found = folders.find(folder);
        return found == folders.end() ? std::vector<std::string>{} : found->second;
    }
    bool fileExists(const std::string& path) override { return existing.count(path) > 0; }
    std::string displayName(const std::string& path) override { return "name of " + path; }
    std::string homeDirectory() override { return home; }

    // Desktop, Documents and Downloads under the home folder, all present, and /Applications.
    static FakeFileManager typical() {
        FakeFileManager files;
        files.folders = {{StandardUserFolder::desktop, {"/home/ada/Desktop"}},
                         {StandardUserFolder::documents, {"/home/ada/Documents"}},
                         {StandardUserFolder::downloads, {"/home/ada/Downloads"}}};
        files.existing = {"/home/ada/Desktop", "/home/ada/Documents", "/home/ada/Downloads",
                          "/Applications"};
        return files;
    }
};

}  // namespace FinderMenuKit::Testing
