// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Chooses the file name for a file that a new-file request creates. Pure apart from the calls to
// the caller's test; it never looks at the file system itself.
namespace FinderMenuKit::NewFileNaming {

// Answers whether a candidate file name (no folder) is already taken.
using NameTaken = std::function<bool(const std::string& fileName)>;

// The first free name among "BASE.EXT", "BASE 2.EXT", "BASE 3.EXT", ... (no "BASE 1"). The
// extension may come with a leading full stop; Unicode space separators (category Zs) and tabs
// are trimmed from its ends first, then full stops, and an extension left empty gives names
// without a full stop. The base name is used verbatim. `exists` is called synchronously, once
// per candidate in order, and not kept. The counter stops at the largest signed 64-bit value
// rather than wrap: if every candidate up to it is taken, that last (taken) name is returned.
std::string availableName(std::string_view baseName, std::string_view fileExtension,
                          const NameTaken& exists);

}  // namespace FinderMenuKit::NewFileNaming
