// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace FinderMenuKit::Testing {

// Replaces the file's bytes; throws when they cannot be written, so a fixture never goes on
// against a file that is not there.
void writeText(const std::string& path, std::string_view text);
// The file's bytes; empty when it cannot be read.
std::string readText(const std::string& path);

}  // namespace FinderMenuKit::Testing
