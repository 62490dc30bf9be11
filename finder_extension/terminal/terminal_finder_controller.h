// SPDX-License-Identifier: MIT
#pragma once

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "finder_extension/platform/finder_controller.h"

namespace KorvaneFinderSync {

// The selection and target that the command line names. Paths name directories by what is on
// disk now, so a folder's URL carries its trailing slash as a file manager's would.
class TerminalFinderController final : public FinderController {
  public:
    TerminalFinderController(const std::vector<std::string>& paths,
                             const std::optional<std::string>& target);

    std::optional<std::vector<FileURL>> selectedItemURLs() override;
    std::optional<FileURL> targetedURL() override;
    void setDirectoryURLs(const std::set<FileURL>& urls) override;

    std::set<FileURL> directoryURLs() const;

  private:
    std::vector<FileURL> selection_;
    std::optional<FileURL> target_;
    mutable std::mutex mutex_;
    std::set<FileURL> directories_;
};

}  // namespace KorvaneFinderSync
