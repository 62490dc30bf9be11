// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace KorvaneFinderSync {

// The extension's string tables. The key is the display text itself.
class Localization {
  public:
    virtual ~Localization() = default;
    // The translation of the key, or the key itself when there is none.
    virtual std::string localizedString(std::string_view key) = 0;
};

}  // namespace KorvaneFinderSync
