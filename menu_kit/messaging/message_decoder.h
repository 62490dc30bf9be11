// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

#include "menu_kit/messaging/finder_message.h"

// Reads a message straight from the JSON parser's events into its fields, with no JSON value in
// between: a received ack costs less to decode than to parse as a JSON document. It holds the
// rules of StrictJSONReader (nesting bound, no key named twice in any object, exact integers,
// nothing after the document) and those of the message's fields.
namespace FinderMenuKit::MessageDecoder {

std::optional<FinderMessage> decode(std::string_view text, int maxDepth);

}  // namespace FinderMenuKit::MessageDecoder
