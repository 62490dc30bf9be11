// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

#include "menu_kit/messaging/finder_message.h"

namespace FinderMenuKit::Testing {

// The message decoder written the plain way, over a whole JSON document from StrictJSONReader,
// for checking the streaming decoder against.
std::optional<FinderMessage> decodeThroughDOM(std::string_view text);

}  // namespace FinderMenuKit::Testing
