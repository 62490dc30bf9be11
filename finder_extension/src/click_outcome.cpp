// SPDX-License-Identifier: MIT
#include "finder_extension/src/click_outcome.h"

namespace KorvaneFinderSync {

// Gives each outcome its enumerator's spelling, as a view of a string literal that stays valid for
// the whole run.
std::string_view rawValue(ClickOutcome outcome) {
    switch (outcome) {
        case ClickOutcome::acknowledged:
            return "acknowledged";
        case ClickOutcome::timedOut:
            return "timedOut";
        case ClickOutcome::refused:
            return "refused";
        case ClickOutcome::launched:
            return "launched";
        case ClickOutcome::noKey:
            return "noKey";
        case ClickOutcome::nothingToDo:
            return "nothingToDo";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return {};
}

}  // namespace KorvaneFinderSync
