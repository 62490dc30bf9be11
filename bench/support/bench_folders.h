// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

namespace KvBench {

// A folder of `count` entries, made fast: hard links to a few files. Beside them, ".changed-a"
// (renamed to and fro to change the folder) and a ".hidden" naming entries that are not there.
void makeEntries(const std::string& folder, int count);

// The floor of a first menu: every entry of the folder read, and its ".hidden" read whole.
std::size_t readFolderAndList(const std::string& folder);

}  // namespace KvBench
