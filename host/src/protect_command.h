// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "host/src/protected_folders.h"

namespace KorvaneHost {

struct ProtectCommandContext {
    std::string userHome;           // the home folder when no --home is given
    EnvironmentLookup environment;  // where the XDG base folders are when no --home is given
    std::ostream& out;
    std::ostream& err;
};

extern const char* const kProtectUsage;

// `korvane-host protect [--home HOME] PATH...` without the word "protect": for each PATH, the
// PATH as given, a tab, then "allowed", or the reason a delete of it is refused, a tab and its
// message in the user's language; one line each. It decides with the very function a delete
// decides with, and deletes nothing. With --home, HOME stands in for the user's home folder and
// every folder of the rules is taken at its place under HOME (the environment plays no part).
int runProtectCommand(const std::vector<std::string>& args, ProtectCommandContext& context);

}  // namespace KorvaneHost
