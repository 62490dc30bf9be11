// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "menu_kit/messaging/finder_message.h"

namespace KorvaneHost {

// The JSON text of a payload-less message of `kind`, sealed with `key`; nothing when it cannot be
// written. An ack carries the id of the click it answers; other kinds get a fresh one.
std::optional<std::string> sealedEvent(FinderMenuKit::FinderMessage::Kind kind,
                                       const std::string& key, std::int64_t nowMs,
                                       std::optional<std::string> id = std::nullopt);

}  // namespace KorvaneHost
