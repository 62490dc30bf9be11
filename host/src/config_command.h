#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "menu_kit/config/file_manager_service.h"

namespace KorvaneHost {

inline constexpr int kExitOK = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;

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
