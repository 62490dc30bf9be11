// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "linux/outcome.h"
#include "menu_kit/messaging/finder_click_payload.h"

// The paths the host acts on. Every one is absolute, holds no NUL (the system calls would stop
// reading at it, and act on another path than the one checked), is valid UTF-8 (as every text
// that travels in the JSON of a click is) and fits in PATH_MAX bytes with its terminating NUL.
namespace KorvaneHost::PathAdmission {

// Whether the host acts on `path`; the reason why not is in words for a log line.
KorvaneLinux::Status check(std::string_view path);

// Whether the host acts on every path of the click; a failure names the first that it does not
// (selected paths, then the target folder), with why. An empty target counts as no target.
KorvaneLinux::Status check(const FinderMenuKit::FinderClickPayload& click);

// The path as it can be shown in a line of text: NUL, control characters and bytes that are no
// UTF-8 written as escapes, and a very long path cut short.
std::string printable(std::string_view path);

}  // namespace KorvaneHost::PathAdmission
