// SPDX-License-Identifier: MIT
#include <iostream>
#include <string>
#include <vector>

#include "host/shared_state/config_save.h"
#include "host/shared_state/host_events.h"
#include "host/shared_state/shared_files.h"
#include "host/src/config_command.h"
#include "host/src/host_text.h"
#include "host/src/protect_command.h"
#include "host/src/serve.h"
#include "linux/linux_homes.h"
#include "linux/message_language.h"
#include "linux/session_bus.h"
#include "menu_kit/config/linux_file_manager.h"

namespace {

// Picks a command by the first argument and returns that command's exit code. The program name,
// locale and text catalogue are set up before the arguments are looked at. The config and protect
// commands get the arguments after their own name, with a context that carries their output
// streams and surroundings, while serve takes none.
const char* const kUsage =
    "usage: korvane-host serve\n"
    "       korvane-host config SUBCOMMAND ...   (korvane-host config --help)\n"
    "       korvane-host protect [--home HOME] PATH...   (korvane-host protect --help)\n"
    "       korvane-host --help | --version\n";

}  // namespace

int main(int argc, char** argv) {
    g_set_prgname("korvane-host");
    // Before any thread: setlocale is the process's.
    KorvaneLinux::MessageLanguage::adoptUserLocale();
    KorvaneHost::HostText::catalogue();
    // The program name is left out, so args[0] is the command and may be read only after the empty
    // check below.
    std::vector<std::string> args(argv + 1, argv + argc);
    using KorvaneHost::kProgram;
    if (args.empty()) {
        // A missing command is an error, so the usage goes to the error stream; --help prints the
        // same text to standard output.
        std::cerr << kUsage;
        return KorvaneHost::kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        return KorvaneCommandLine::printHelp(std::cout, kUsage);
    }
    if (args[0] == "--version") {
        std::cout << "korvane-host " << KV_VERSION << "\n";
        return KorvaneHost::kExitOK;
    }
    if (args[0] == "serve") {
        // The count includes the word serve itself.
        if (args.size() != 1) {
            return KorvaneCommandLine::usageError(std::cerr, kProgram, "serve takes no argument",
                                                  kUsage);
        }
        return KorvaneHost::runServe();
    }
    if (args[0] == "config") {
        // The callback below captures this string by reference, so it has to outlive the context;
        // both last until runConfigCommand returns.
        const std::string sharedDirectory =
            KorvaneHost::sharedDirectoryOf(KorvaneLinux::LinuxHomes::hostHome());
        FinderMenuKit::LinuxFileManager fileManager;
        KorvaneHost::ConfigCommandContext context{
            sharedDirectory, fileManager, std::cout, std::cerr,
            [&sharedDirectory] { KorvaneHost::announceConfigChanged(sharedDirectory, std::cerr); }};
        // With config alone this list is empty, and runConfigCommand has to deal with that.
        return KorvaneHost::runConfigCommand({args.begin() + 1, args.end()}, context);
    }
    if (args[0] == "protect") {
        KorvaneHost::ProtectCommandContext context{
            KorvaneHost::userHome(), KorvaneHost::processEnvironment, std::cout, std::cerr};
        return KorvaneHost::runProtectCommand({args.begin() + 1, args.end()}, context);
    }
    return KorvaneCommandLine::usageError(std::cerr, kProgram, "unknown command " + args[0],
                                          kUsage);
}
