// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// Record equality compares texts by canonical equivalence, like the platform's own strings.
namespace FinderMenuKit::TextEquality {

bool equal(const std::string& a, const std::string& b);
bool equal(const std::optional<std::string>& a, const std::optional<std::string>& b);
bool equal(const std::vector<std::string>& a, const std::vector<std::string>& b);

// As maps: the same keys with the same values, whatever byte order the keys sort in.
bool equal(const std::map<std::string, std::string>& a,
           const std::map<std::string, std::string>& b);

}  // namespace FinderMenuKit::TextEquality
