// SPDX-License-Identifier: MIT
#include <glib.h>

#include <csignal>
#include <iostream>
#include <variant>

#include "finder_extension/platform/linux/gettext_localization.h"
#include "finder_extension/terminal/terminal_front.h"
#include "finder_extension/terminal/terminal_options.h"

// Sets up the process, answers a lone help or version request itself, and hands other arguments to
// the option parser. A parse error ends in the usage message, and parsed options go to
// runTerminalFront, whose result becomes the exit status.
int main(int argc, char** argv) {
    using namespace KorvaneFinderSync;
    constexpr const char* kProgram = "korvane-finder-sync";
    g_set_prgname(kProgram);
    GettextLocalization::adoptUserLocale();
    // A clipboard tool that goes away early must not take the program with it.
    std::signal(SIGPIPE, SIG_IGN);

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // The count check matters: "menu --version" has two arguments, so it falls through to the
    // parser and is refused there.
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h"))
        return KorvaneCommandLine::printHelp(std::cout, usageText());
    if (arguments.size() == 1 && arguments[0] == "--version") {
        std::cout << kProgram << " " << KV_VERSION << "\n";
        return KorvaneCommandLine::kExitOK;
    }
    const auto parsed = parseTerminalOptions(arguments);
    if (const auto* usage = std::get_if<UsageError>(&parsed))
        return KorvaneCommandLine::usageError(std::cerr, kProgram, usage->message, usageText());
    return runTerminalFront(std::get<TerminalOptions>(parsed), std::cout, std::cerr);
}
