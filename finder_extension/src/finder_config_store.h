// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <vector>

#include "menu_kit/config/finder_menu_config.h"
#include "menu_kit/support/guarded.h"

namespace KorvaneFinderSync {

// The current menu configuration. Copies of a store share the one configuration, so the host
// link can replace what the menu code reads.
class FinderConfigStore {
  public:
    explicit FinderConfigStore(FinderMenuKit::FinderMenuConfig initial);

    FinderMenuKit::FinderMenuConfig config() const;
    std::vector<FinderMenuKit::ExternalApp> apps() const;
    // Const: a store is a handle, and every copy replaces the one shared configuration.
    void replace(FinderMenuKit::FinderMenuConfig config) const;

  private:
    std::shared_ptr<FinderMenuKit::Guarded<FinderMenuKit::FinderMenuConfig>> lock_;
};

}  // namespace KorvaneFinderSync
