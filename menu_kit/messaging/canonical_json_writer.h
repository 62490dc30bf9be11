// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The pieces of the message writer. Callers assemble objects themselves, keys in ascending
// order, so the output is byte-exact without a generic JSON value in between.
namespace FinderMenuKit::CanonicalJSONWriter {

// Appends the text as a JSON string literal, quotes included. Throws
// FinderMessageCodec::EncodeError when the text is not valid UTF-8.
void appendString(std::string& out, std::string_view text);

// While it writes, appendString holds the string at up to this much beyond its size before the
// call plus text.size() + text.size() / 8, then gives back what the escapes did not use.
inline constexpr std::size_t workingRoom = 128;

void appendInteger(std::string& out, std::int64_t value);

inline void appendBool(std::string& out, bool value) {
    out += value ? "true" : "false";
}

}  // namespace FinderMenuKit::CanonicalJSONWriter
