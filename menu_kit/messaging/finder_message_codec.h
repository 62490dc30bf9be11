// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "menu_kit/messaging/finder_click_payload.h"
#include "menu_kit/messaging/finder_message.h"

// The JSON wire form of messages. The writer's output is byte-exact because the HMAC covers the
// payload as this writer prints it, and a host in another language must print the same bytes.
namespace FinderMenuKit::FinderMessageCodec {

// A string that is not valid UTF-8 (which a Linux path may be) has no JSON form.
struct EncodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Compact, keys sorted, absent optionals left out, "/" written as "\/".
std::string encode(const FinderMessage& message);

// Nothing when the text is not a message: bad JSON, a missing or mistyped field, an unknown kind
// or action, a key named twice in one object, or nesting deeper than maxNestingDepth.
std::optional<FinderMessage> decode(std::string_view text);

std::string encodeValue(const FinderClickPayload& payload);
std::string encodeValue(const FinderMessage& message);

// A message is three levels deep; room is left for keys a later version may add.
inline constexpr int maxNestingDepth = 64;

}  // namespace FinderMenuKit::FinderMessageCodec
