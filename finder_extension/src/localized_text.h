// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "finder_extension/platform/localization.h"

namespace KorvaneFinderSync {

// The extension's localization holder. Every user-visible text is looked up by its key, which
// is the Chinese display text itself; a key without a translation is shown as it is.
struct L {
    std::shared_ptr<Localization> bundle;

    std::string operator()(std::string_view key) const {
        return bundle ? bundle->localizedString(key) : std::string(key);
    }
};

}  // namespace KorvaneFinderSync
