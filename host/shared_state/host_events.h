// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "linux/outcome.h"
#include "menu_kit/messaging/finder_message.h"

namespace KorvaneHost {

// The JSON text of a payload-less message of `kind`, sealed with `key`. An ack carries the id of
// the click it answers; other kinds get a fresh one.
KorvaneLinux::Result<std::string> sealedEvent(FinderMenuKit::FinderMessage::Kind kind,
                                              const std::string& key, std::int64_t nowMs,
                                              std::optional<std::string> id = std::nullopt);

}  // namespace KorvaneHost
