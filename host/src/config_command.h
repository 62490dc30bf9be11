// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "menu_kit/config/file_manager_service.h"
#include "tools/command_line/exit_status.h"

namespace KorvaneHost {

inline constexpr std::string_view kProgram = "korvane-host";
using KorvaneCommandLine::kExitAlreadyRunning;
using KorvaneCommandLine::kExitOK;
using KorvaneCommandLine::kExitRefused;
using KorvaneCommandLine::kExitUsage;

struct ConfigCommandContext {
    std::string sharedDirectory;
    FinderMenuKit::FileManagerService& fileManager;
    std::ostream& out;
    std::ostream& err;
    // Tells running extensions that the file changed; called after every successful write.
    std::function<void()> announceChange;
};

extern const char* const kConfigUsage;

// `korvane-host config ...` without the word "config". Every change rewrites the whole file
// atomically; a file that does not read is never rewritten.
int runConfigCommand(const std::vector<std::string>& args, ConfigCommandContext& context);

}  // namespace KorvaneHost
