#pragma once

#include <string>
#include <string_view>
#include <vector>

// The ".hidden" file of a folder lists, one per line, the names the file manager hides there.
namespace KorvaneHost::HiddenList {

inline constexpr std::string_view fileName = ".hidden";

struct Failure {
    std::string folder;
    std::string reason;
};

// Adds (hide) or removes the items' names in the ".hidden" file of each item's folder. Each
// file is replaced whole, keeping every other line as it was; ".hidden" itself is never listed.
// Returns one failure per folder whose list could not be changed, or that was to hide a name
// with a line break, which no line of the list can hold; the others are changed.
std::vector<Failure> change(const std::vector<std::string>& paths, bool hide);

// The list text with the names added or removed. Names match lines byte for byte, as the file
// manager matches them; an empty name or one with a line feed is neither added nor removed.
std::string edited(std::string_view contents, const std::vector<std::string>& names, bool hide);

}  // namespace KorvaneHost::HiddenList
