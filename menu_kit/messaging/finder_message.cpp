// SPDX-License-Identifier: MIT
#include "menu_kit/messaging/finder_message.h"

#include <utility>

namespace FinderMenuKit {

// Builds messages with an empty mac, to be sealed afterwards, and maps kinds to wire words and
// back.
FinderMessage::FinderMessage(Kind kind, std::optional<FinderClickPayload> payload,
                             std::int64_t nowMs, std::string id)
    : kind(kind), id(std::move(id)), timestampMs(nowMs), payload(std::move(payload)) {}

std::string_view rawValue(FinderMessage::Kind kind) {
    using Kind = FinderMessage::Kind;
    switch (kind) {
        case Kind::click:
            return "click";
        case Kind::ack:
            return "ack";
        case Kind::hostReady:
            return "hostReady";
        case Kind::configChanged:
            return "configChanged";
    }
    // Only a value outside the enumerators gets here; its empty word matches no kind on the way
    // back.
    return {};
}

std::optional<FinderMessage::Kind> kindFromRawValue(std::string_view text) {
    // Byte comparison, not canonical equivalence: these are wire tokens.
    for (FinderMessage::Kind kind : FinderMessage::allKinds) {
        // Reuses the switch above, so the two directions cannot drift apart; a kind left out of
        // allKinds would be written but never recognised.
        if (rawValue(kind) == text) {
            return kind;
        }
    }
    return std::nullopt;
}

}  // namespace FinderMenuKit
