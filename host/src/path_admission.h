#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "menu_kit/messaging/finder_click_payload.h"

// The paths the host acts on. Every one is absolute, holds no NUL (the system calls would stop
// reading at it, and act on another path than the one checked), is valid UTF-8 (as every text
// that travels in the JSON of a click is) and fits in PATH_MAX bytes with its terminating NUL.
namespace KorvaneHost::PathAdmission {

// Why the host does not act on `path`, in words for a log line; nothing when it does.
std::optional<std::string> problem(std::string_view path);

// The first path of the click (selected paths, then the target folder) that the host does not
// act on, with why; nothing when every path is fine. An empty target counts as no target.
std::optional<std::string> problem(const FinderMenuKit::FinderClickPayload& click);

// The path as it can be shown in a line of text: NUL, control characters and bytes that are no
// UTF-8 written as escapes, and a very long path cut short.
std::string printable(std::string_view path);

}  // namespace KorvaneHost::PathAdmission
