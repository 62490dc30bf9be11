// SPDX-License-Identifier: MIT
#include "host/src/protect_command.h"

#include <ostream>

#include "host/src/config_command.h"
#include "host/src/host_text.h"
#include "host/src/linux_delete_protection.h"
#include "host/src/path_admission.h"

namespace KorvaneHost {

const char* const kProtectUsage =
    "usage: korvane-host protect [--home HOME] PATH...\n"
    "Tells for each PATH whether the host would delete it, or why not; deletes nothing.\n";

int runProtectCommand(const std::vector<std::string>& args, ProtectCommandContext& context) {
    auto usage = [&context](const std::string& message) {
        return KorvaneCommandLine::usageError(context.err, kProgram, message, kProtectUsage);
    };
    std::optional<std::string> home;
    std::vector<std::string> paths;
    bool options = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (options && (arg == "--help" || arg == "-h")) {
            return KorvaneCommandLine::printHelp(context.out, kProtectUsage);
        }
        if (options && arg == "--") {
            options = false;
        } else if (options && arg == "--home") {
            if (i + 1 >= args.size()) {
                return usage("--home needs a value");
            }
            home = args[++i];
        } else if (options && !arg.empty() && arg.front() == '-') {
            return usage("unknown option " + arg);
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.empty()) {
        return usage("protect needs at least one PATH");
    }
    // The host acts on no other path, so none of these can be asked about.
    for (const std::string& path : paths) {
        if (const auto admitted = PathAdmission::check(path); !admitted) {
            return usage(admitted.reason());
        }
    }
    if (home) {
        if (const auto admitted = PathAdmission::check(*home); !admitted) {
            return usage("--home: " + admitted.reason());
        }
    }
    const ProtectedFolders folders =
        home ? protectedFoldersOf(*home, noEnvironment)
             : protectedFoldersOf(context.userHome, context.environment);
    const auto landmarks = LinuxDeleteProtection::landmarksOf(folders);
    for (const std::string& path : paths) {
        context.out << path << '\t';
        if (auto reason = LinuxDeleteProtection::reason(path, landmarks)) {
            namespace Kit = FinderMenuKit::DeleteProtection;
            context.out << Kit::rawValue(*reason) << '\t'
                        << HostText::localized(Kit::messageKey(*reason)) << '\n';
        } else {
            context.out << "allowed\n";
        }
    }
    return kExitOK;
}

}  // namespace KorvaneHost
