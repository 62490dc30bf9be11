// SPDX-License-Identifier: MIT
#include "menu_kit/config/external_app.h"

#include "menu_kit/config/text_equality.h"

namespace FinderMenuKit {

// Two records match only if their ids match too, so apps with the same settings under different
// ids are unequal; TextEquality compares the texts, arguments and environment, while the flags
// compare directly.
bool operator==(const ExternalApp& a, const ExternalApp& b) {
    using TextEquality::equal;
    return a.id == b.id && equal(a.name, b.name) && equal(a.bundleID, b.bundleID) &&
           equal(a.path, b.path) && equal(a.arguments, b.arguments) &&
           equal(a.environment, b.environment) && a.passesDirectory == b.passesDirectory &&
           a.opensNewInstance == b.opensNewInstance && a.showsInMenu == b.showsInMenu &&
           a.showsOnToolbar == b.showsOnToolbar;
}

}  // namespace FinderMenuKit
