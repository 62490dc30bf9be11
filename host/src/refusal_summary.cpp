// SPDX-License-Identifier: MIT
#include "host/src/refusal_summary.h"

#include <utility>

namespace KorvaneHost {

// Puts refusals into words and counts them by reason, so that a flood ends up as at most one line
// per reason. note() and takeLines() meet only in the guarded counts. The enum value is the index
// into them, so the enumerators must run from zero without gaps and kRefusalKinds must equal their
// number.
std::string_view describe(Refusal refusal) {
    switch (refusal) {
        case Refusal::noText:
            return "no text";
        case Refusal::tooLarge:
            return "too large";
        case Refusal::notAMessage:
            return "not a message";
        case Refusal::idNotAUUID:
            return "id not a UUID";
        case Refusal::badMAC:
            return "bad MAC";
        case Refusal::expired:
            return "expired";
        case Refusal::fromFuture:
            return "stamped in the future";
        case Refusal::seenBefore:
            return "seen before";
        case Refusal::notAClick:
            return "not a click";
        case Refusal::unchecked:
            return "not checked, too many at once";
    }
    return "unknown";
}

void RefusalSummary::note(Refusal refusal) {
    counts_.update([refusal](auto& counts) { ++counts[static_cast<std::size_t>(refusal)]; });
}

std::vector<std::string> RefusalSummary::takeLines() {
    // Read and cleared in one guarded step; a refusal noted between two separate steps would be
    // lost.
    const auto counts = counts_.update([](auto& current) { return std::exchange(current, {}); });
    std::vector<std::string> lines;
    for (std::size_t kind = 0; kind < counts.size(); ++kind) {
        if (counts[kind] == 0) {
            continue;
        }
        // The period is the constant, not a measured time, so the wording holds only if the caller
        // takes the lines at that interval.
        lines.push_back("refused " + std::to_string(counts[kind]) +
                        (counts[kind] == 1 ? " message" : " messages") + " in the last " +
                        std::to_string(periodSeconds) +
                        " s: " + std::string(describe(static_cast<Refusal>(kind))));
    }
    return lines;
}

}  // namespace KorvaneHost
