// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "menu_kit/messaging/finder_click_payload.h"

namespace FinderMenuKit {

// The envelope of everything that passes between the extension and the host application.
struct FinderMessage {
    enum class Kind { click, ack, hostReady, configChanged };
    static constexpr std::array<Kind, 4> allKinds = {Kind::click, Kind::ack, Kind::hostReady,
                                                     Kind::configChanged};

    Kind kind;
    std::string id;
    std::int64_t timestampMs;
    std::optional<FinderClickPayload> payload;
    // 64 lower-case hexadecimal digits once sealed; empty before.
    std::string mac;

    // The kit makes up no id and reads no clock: the caller supplies both.
    FinderMessage(Kind kind, std::optional<FinderClickPayload> payload, std::int64_t nowMs,
                  std::string id);

    friend bool operator==(const FinderMessage&, const FinderMessage&) = default;
};

std::string_view rawValue(FinderMessage::Kind kind);

// Exactly one of the four raw values, letter case included.
std::optional<FinderMessage::Kind> kindFromRawValue(std::string_view text);

}  // namespace FinderMenuKit
