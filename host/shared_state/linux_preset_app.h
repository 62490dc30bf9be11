// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "host/shared_state/linux_presets.h"
#include "linux/outcome.h"
#include "menu_kit/config/external_app.h"

namespace KorvaneHost {

// Where a program is installed, or nothing when it is not.
using ProgramLookup = std::function<std::optional<std::string>(const std::string& program)>;

// The program found on PATH.
std::optional<std::string> programOnPath(const std::string& program);

// The application a preset stands for: its own program with its own arguments, never its
// desktop entry, whose Exec line knows nothing of a chosen folder (xterm's takes a trailing
// argument for the shell to run). Shown in the menu and on the toolbar. Fails when the program
// is not installed.
KorvaneLinux::Result<FinderMenuKit::ExternalApp> appFromLinuxPreset(
    const LinuxAppPreset& preset, const ProgramLookup& findProgram = programOnPath);

}  // namespace KorvaneHost
