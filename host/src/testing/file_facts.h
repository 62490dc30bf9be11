// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace KorvaneHost::Testing {

// Whether anything, a dangling link included, stands at the path.
bool exists(const std::string& path);
// The permission bits of what stands at the path (not followed through a link); 0 when nothing.
unsigned modeOf(const std::string& path);

}  // namespace KorvaneHost::Testing
