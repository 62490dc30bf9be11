// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

// JSON parsing for received messages, stricter than the library's own DOM parser in four ways
// that matter for a signed wire format:
// - nesting deeper than maxDepth is refused while parsing, so hostile input cannot exhaust the
//   stack of code that later walks the value;
// - an object naming the same key twice is refused, so two readers cannot disagree about which
//   value a message carries;
// - nothing but whitespace may follow the document, a NUL byte included;
// - every number whose exact decimal value is an integer in the signed 64-bit range is held as
//   number_integer (5, 5.0 and 5e0 alike) and every other number as number_float; no value is
//   ever number_unsigned.
namespace FinderMenuKit::StrictJSONReader {

std::optional<nlohmann::json> parse(std::string_view text, int maxDepth);

// The integer that a JSON number token spells exactly, if it is integral and fits in 64 bits.
// The token is one the JSON lexer accepted; its decimal point may be any single character.
std::optional<std::int64_t> exactInteger(std::string_view numberToken);

}  // namespace FinderMenuKit::StrictJSONReader
