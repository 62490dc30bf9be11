// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/command_line/exit_status.h"

// Shared plumbing of the finder-menu-kit commands. Each command takes the arguments after its
// own name and the three standard streams, so tests can run it in-process.
namespace FinderMenuKitTool {

struct Streams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

using Args = std::vector<std::string>;

using KorvaneCommandLine::kExitOK;
using KorvaneCommandLine::kExitRefused;  // refused input, unreadable file
using KorvaneCommandLine::kExitUsage;

// Writes "finder-menu-kit: MESSAGE" and the usage text to stderr; returns kExitUsage.
int usageError(Streams& io, std::string_view message, std::string_view usage);

// Writes "finder-menu-kit: MESSAGE" to stderr; returns kExitRefused.
int refused(Streams& io, std::string_view message);

// True when the arguments ask for help ("--help" or "-h" anywhere).
bool wantsHelp(const Args& args);

// Writes the usage text to stdout; returns kExitOK.
int printHelp(Streams& io, std::string_view usage);

// Input is read whole, but never more than this: enough for any document or message the kit
// writes, and a bound on memory when the input never ends (/dev/zero, a runaway pipe).
inline constexpr std::size_t kMaxInputBytes = 64 * 1024 * 1024;

// All of `in`; nothing when it holds more than kMaxInputBytes.
std::optional<std::string> readAll(std::istream& in);
// The file's bytes; nothing when it cannot be opened or read (a folder, say) or is larger than
// kMaxInputBytes.
std::optional<std::string> readFile(const std::string& path);

// The commands, one family per file.
int runConfig(const Args& args, Streams& io);    // config read|default|reset|enable|disable
int runPresets(const Args& args, Streams& io);   // presets
int runPlan(const Args& args, Streams& io);      // plan --config FILE
int runMessage(const Args& args, Streams& io);   // message encode|content|seal|verify
int runKeygen(const Args& args, Streams& io);    // keygen FILE [--force]
int runTemplate(const Args& args, Streams& io);  // template EXT
int runExpand(const Args& args, Streams& io);    // expand ... -- ARG...
int runNewName(const Args& args, Streams& io);   // new-name --base NAME --ext EXT --in DIR
int runProtect(const Args& args, Streams& io);   // protect PATH [--home HOME]

// Dispatches a whole command line (without the program name).
int runTool(const Args& args, Streams& io);

}  // namespace FinderMenuKitTool
