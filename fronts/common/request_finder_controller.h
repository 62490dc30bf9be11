// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "finder_extension/platform/finder_controller.h"
#include "fronts/common/front_request.h"
#include "menu_kit/support/guarded.h"

namespace KorvaneFinderSync {

// The file manager as the extension sees it from inside. The file manager pushes what a request
// is about instead of being asked, so the front hands each request in before it calls the
// extension, and the answers come from the request being served.
class RequestFinderController final : public FinderController {
  public:
    RequestFinderController();

    // The request the next questions are about.
    void serve(const FrontRequest& request);

    // The paths of the directories last published, for the cheap check of every location.
    std::vector<std::string> directoryPaths() const;

    std::optional<std::vector<FileURL>> selectedItemURLs() override;
    std::optional<FileURL> targetedURL() override;
    void setDirectoryURLs(const std::set<FileURL>& urls) override;

  private:
    struct Served {
        std::vector<FileURL> selection;
        std::optional<FileURL> target;
    };
    FinderMenuKit::Guarded<Served> served_;
    FinderMenuKit::Guarded<std::vector<std::string>> directoryPaths_;
};

}  // namespace KorvaneFinderSync
