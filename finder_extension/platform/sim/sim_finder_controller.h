// SPDX-License-Identifier: MIT
#pragma once

#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "finder_extension/platform/finder_controller.h"

namespace KorvaneFinderSync::Sim {

// A scripted file manager: the selection and target a test sets, and every directory set the
// extension published, in order.
class SimFinderController : public FinderController {
  public:
    std::optional<std::vector<FileURL>> selectedItemURLs() override;
    std::optional<FileURL> targetedURL() override;
    void setDirectoryURLs(const std::set<FileURL>& urls) override;

    void setSelection(std::optional<std::vector<FileURL>> urls);
    void setTarget(std::optional<FileURL> url);
    std::vector<std::set<FileURL>> publishedSets() const;

  private:
    mutable std::mutex mutex_;
    std::optional<std::vector<FileURL>> selection_;
    std::optional<FileURL> target_;
    std::vector<std::set<FileURL>> published_;
};

}  // namespace KorvaneFinderSync::Sim
