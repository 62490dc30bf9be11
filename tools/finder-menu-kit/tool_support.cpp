// SPDX-License-Identifier: MIT
#include "tools/finder-menu-kit/tool_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

namespace FinderMenuKitTool {
namespace {

// Routes a command line to one of the tool's commands and gives them shared error and help
// printing and size-limited reading. runTool answers help and version requests itself; otherwise
// it looks up the first word in kCommands, passes the remaining words to that entry's function and
// returns its status unchanged. Text goes to the caller's Streams, and no state is kept between
// calls.
constexpr std::string_view kProgram = "finder-menu-kit";

}  // namespace

int usageError(Streams& io, std::string_view message, std::string_view usage) {
    return KorvaneCommandLine::usageError(io.err, kProgram, message, usage);
}

int refused(Streams& io, std::string_view message) {
    return KorvaneCommandLine::refused(io.err, kProgram, message);
}

bool wantsHelp(const Args& args) {
    for (const auto& a : args) {
        // Words after "--" are plain data, so {"--", "-h"} gives false while {"-h", "--"} gives
        // true.
        if (a == "--")
            return false;
        if (a == "--help" || a == "-h")
            return true;
    }
    return false;
}

int printHelp(Streams& io, std::string_view usage) {
    return KorvaneCommandLine::printHelp(io.out, usage);
}

std::optional<std::string> readAll(std::istream& in) {
    std::string data;
    char chunk[64 * 1024];
    // A short last block makes read() fail but still counts its bytes in gcount(), so the second
    // test keeps them: 70,000 bytes arrive as 65,536 and then 4,464.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        data.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (data.size() > kMaxInputBytes)
            return std::nullopt;
    }
    return data;
}

std::optional<std::string> readFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string data;
    char chunk[64 * 1024];
    bool failed = false;
    for (;;) {
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        // A signal arrived before any byte was read; the same read is tried again.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            failed = true;  // a folder among them: EISDIR
            break;
        }
        if (count == 0)
            break;
        data.append(chunk, static_cast<std::size_t>(count));
        // Checked after appending, so exactly kMaxInputBytes is accepted. Leaving by break, not
        // return, lets the descriptor be closed.
        if (data.size() > kMaxInputBytes) {
            failed = true;
            break;
        }
    }
    ::close(fd);
    if (failed)
        return std::nullopt;
    return data;
}

namespace {

struct Command {
    std::string_view name;
    int (*run)(const Args&, Streams&);
    std::string_view summary;
};

// Row order is also the order in the usage text, and a command without a row can't be reached
// through runTool.
constexpr Command kCommands[] = {
    {"config", runConfig, "read, print and change a menu configuration"},
    {"presets", runPresets, "list the known external applications"},
    {"plan", runPlan, "plan the menu for a configuration and a menu context"},
    {"message", runMessage, "encode, sign and verify host messages"},
    {"keygen", runKeygen, "write a new shared key file"},
    {"template", runTemplate, "write an empty Word or Excel document"},
    {"expand", runExpand, "expand argument placeholders"},
    {"new-name", runNewName, "choose a free name for a new file"},
    {"protect", runProtect, "tell whether deleting a path is refused"},
};

std::string toolUsage() {
    std::string text = "usage: finder-menu-kit COMMAND [ARGS...]\n\ncommands:\n";
    for (const auto& c : kCommands) {
        text += "  ";
        text += c.name;
        // Summaries start ten columns after the indent: "plan" gets 6 spaces. Longer names get
        // one, and the test keeps the unsigned subtraction from wrapping.
        text.append(c.name.size() < 10 ? 10 - c.name.size() : 1, ' ');
        text += c.summary;
        text += "\n";
    }
    text += "\nEach command takes --help; --version prints the version.\n";
    return text;
}

}  // namespace

int runTool(const Args& args, Streams& io) {
    if (args.empty())
        return usageError(io, "no command given", toolUsage());
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        return printHelp(io, toolUsage());
    }
    if (args[0] == "--version") {
        io.out << "finder-menu-kit " << KV_VERSION << "\n";
        return kExitOK;
    }
    for (const auto& c : kCommands) {
        if (args[0] == c.name) {
            // The empty case has already returned, so begin() + 1 is valid; a lone command name
            // yields empty Args.
            return c.run(Args(args.begin() + 1, args.end()), io);
        }
    }
    return usageError(io, "unknown command '" + args[0] + "'", toolUsage());
}

}  // namespace FinderMenuKitTool
