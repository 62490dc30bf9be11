// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace KorvaneFinderSync {

using LogArgument = std::variant<std::int64_t, std::uint64_t, std::string>;

// Renders a log format with its arguments, in order: %ld and %lld take a signed integer, %lu an
// unsigned one, %{public}s a string, %% is a percent sign. A specifier without a matching
// argument, and anything else after a %, stays in the line as written.
std::string renderLogLine(std::string_view format, const std::vector<LogArgument>& arguments);

}  // namespace KorvaneFinderSync
