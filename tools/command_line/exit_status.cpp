// SPDX-License-Identifier: MIT
#include "tools/command_line/exit_status.h"

#include <ostream>

namespace KorvaneCommandLine {
namespace {

// Reports how a command ended on the stream it is given and returns the matching exit status, so a
// caller can do both in one return statement.
void writeUsage(std::ostream& stream, std::string_view usage) {
    stream << usage;
    // Emptiness is tested first because back() on an empty view is undefined.
    if (!usage.empty() && usage.back() != '\n')
        stream << "\n";
}

}  // namespace

int usageError(std::ostream& err, std::string_view program, std::string_view message,
               std::string_view usage) {
    err << program << ": " << message << "\n";
    writeUsage(err, usage);
    return kExitUsage;
}

int refused(std::ostream& err, std::string_view program, std::string_view message) {
    err << program << ": " << message << "\n";
    return kExitRefused;
}

int printHelp(std::ostream& out, std::string_view usage) {
    writeUsage(out, usage);
    return kExitOK;
}

}  // namespace KorvaneCommandLine
