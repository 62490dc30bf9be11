// SPDX-License-Identifier: MIT
#include "finder_extension/src/finder_config_store.h"

namespace KorvaneFinderSync {

using FinderMenuKit::ExternalApp;
using FinderMenuKit::FinderMenuConfig;

// Keeps the configuration in one guarded object; reads hand out copies, so a caller's
// configuration does not change under it when replace() puts in another.
FinderConfigStore::FinderConfigStore(FinderMenuConfig initial)
    : lock_(std::make_shared<FinderMenuKit::Guarded<FinderMenuConfig>>(std::move(initial))) {}

FinderMenuConfig FinderConfigStore::config() const {
    return lock_->get();
}

std::vector<ExternalApp> FinderConfigStore::apps() const {
    // Returns by value, so the list is copied inside the read and no reference to the guarded
    // configuration gets out.
    return lock_->read([](const FinderMenuConfig& config) { return config.apps; });
}

void FinderConfigStore::replace(FinderMenuConfig config) const {
    lock_->set(std::move(config));
}

}  // namespace KorvaneFinderSync
