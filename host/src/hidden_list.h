// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "linux/hidden_file.h"

// The ".hidden" file of a folder lists, one per line, the names the file manager hides there.
// Its lines are read as the extension reads them (linux/hidden_file.h).
namespace KorvaneHost::HiddenList {

inline constexpr std::string_view fileName = KorvaneLinux::HiddenFile::fileName;

struct Failure {
    std::string folder;
    std::string reason;
    std::size_t items = 0;  // how many of the items asked for are in that folder
};

// The items whose names cannot be listed, because they hold a line break: listed, such a name
// would hide other items. Hiding leaves them out.
std::vector<std::string> unlistable(const std::vector<std::string>& paths);

// Adds (hide) or removes the items' names in the ".hidden" file of each item's folder. Each
// file is replaced whole, keeping every other line as it was, and removed when no line is left;
// ".hidden" itself is never listed. A list that is no regular file (a link, a pipe, a device) or
// is larger than the reader's limit is left alone and reported, without waiting on it. Returns
// one failure per folder whose list could not be changed; the others are changed.
[[nodiscard]] std::vector<Failure> change(const std::vector<std::string>& paths, bool hide);

// The list text with the names added or removed. A name matches a line byte for byte, after the
// line's CR (of a CR+LF line end) is set aside, as the file manager matches them; the lines kept
// keep their own bytes.
std::string edited(std::string_view contents, const std::vector<std::string>& names, bool hide);

}  // namespace KorvaneHost::HiddenList
