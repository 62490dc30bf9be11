// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>

#include "menu_kit/messaging/current_time.h"
#include "menu_kit/messaging/finder_menu_secret.h"
#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/finder_message_signing.h"
#include "menu_kit/text/posix_path.h"
#include "tools/finder-menu-kit/tool_support.h"

namespace FinderMenuKitTool {
namespace {

using namespace FinderMenuKit;

// Runs the message and keygen commands. A message command checks its options, reads the key file
// if one is needed, then reads and decodes standard input before it encodes, seals or judges the
// message, so a bad command line or key file is reported before any input is read. keygen makes
// the key in memory first and then either creates a new file or swaps a finished temporary file
// into place. Both ways go through finishKeyFile, which restricts the file's mode before the key
// is written.
constexpr std::string_view kMessageUsage =
    "usage: finder-menu-kit message encode\n"
    "       finder-menu-kit message content\n"
    "       finder-menu-kit message seal --key FILE\n"
    "       finder-menu-kit message verify --key FILE [--now MS] [--window MS]\n"
    "Each reads one message as JSON, in any layout, on standard input.\n"
    "encode   prints the message's canonical text, without a line end\n"
    "content  prints the bytes that the message's code covers\n"
    "seal     prints the canonical text of the message sealed with the key in FILE\n"
    "verify   prints valid (exit 0), or badMAC, expired or fromFuture (exit 1), judging the\n"
    "         message's age at MS milliseconds since 1970 (default now) against a window of\n"
    "         MS milliseconds (default 60000); text that is no message prints undecodable\n"
    "The key file's whole content, raw bytes, is the key.\n";

constexpr std::string_view kKeygenUsage =
    "usage: finder-menu-kit keygen FILE [--force]\n"
    "Writes a new shared key of 32 random bytes to FILE, readable and writable by its owner\n"
    "only. An existing FILE is left alone unless --force is given, which replaces it\n"
    "atomically.\n";

// The optional fields tell an option that was not given from one with any value, such as --now 0.
// The checks at the end of parseMessageArgs and the defaults for verify rely on this.
struct MessageOptions {
    std::string subcommand;
    std::optional<std::string> keyFile;
    std::optional<std::int64_t> nowMs;
    std::optional<std::int64_t> windowMs;
};

// from_chars takes a minus sign but no plus sign or leading space, and reports empty or
// out-of-range text as an error. The comparison of end rejects leftovers, as in "5ms".
std::optional<std::int64_t> parseMilliseconds(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Fills options from the arguments; on a usage error returns the message.
std::optional<std::string> parseMessageArgs(const Args& args, MessageOptions& options) {
    if (args.empty())
        return "no message command given";
    // Stored without checking that it is a known command; runMessage does that after parsing.
    options.subcommand = args[0];
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name != "--key" && name != "--now" && name != "--window")
            return "unknown argument '" + name + "'";
        if (i + 1 >= args.size())
            return name + " needs a value";
        // Moves past the value so that it is not read as an option. Negative numbers therefore
        // work, as in "--now -59000".
        const std::string& value = args[++i];
        if (name == "--key") {
            options.keyFile = value;
            continue;
        }
        const auto ms = parseMilliseconds(value);
        if (!ms)
            return name + " takes a signed 64-bit integer of milliseconds, not '" + value + "'";
        (name == "--now" ? options.nowMs : options.windowMs) = *ms;
    }
    // An option that the command would not use is an error, so "encode --key FILE" fails instead
    // of ignoring the key.
    const bool takesKey = options.subcommand == "seal" || options.subcommand == "verify";
    const bool takesTime = options.subcommand == "verify";
    if (takesKey && !options.keyFile)
        return options.subcommand + " needs --key FILE";
    if (!takesKey && options.keyFile)
        return options.subcommand + " takes no --key";
    if (!takesTime && (options.nowMs || options.windowMs))
        return options.subcommand + " takes no --now or --window";
    return std::nullopt;
}

// encode throws before anything is inserted into the stream, so a refused message leaves standard
// output empty.
int printCanonical(Streams& io, const FinderMessage& message) {
    try {
        io.out << FinderMessageCodec::encode(message);
    } catch (const FinderMessageCodec::EncodeError&) {
        return refused(io, "the message holds text that is not valid UTF-8");
    }
    return kExitOK;
}

// Writes all of data to fd; false on any failure.
bool writeAll(int fd, std::string_view data) {
    // write may take only part of the data, so the loop drops what was written and goes on with
    // the rest. An interrupted call is retried; a result of zero counts as failure, which keeps
    // the loop from running forever.
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Takes over fd and closes it in every case. The mode is set first, so the key is never in the
// file under wider permissions, and fsync comes before the caller treats the file as complete.
bool finishKeyFile(int fd, std::string_view key) {
    const bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, key) && ::fsync(fd) == 0;
    // close stands on the left so that it runs even when an earlier step failed.
    return ::close(fd) == 0 && ok;
}

int failure(Streams& io, const std::string& what, int error) {
    return refused(io, what + ": " + std::strerror(error));
}

int writeNewKeyFile(Streams& io, const std::string& path, std::string_view key) {
    // O_EXCL makes the existence test and the creation one step, so two runs cannot both create
    // the file. It also fails on a symbolic link, so no key is written through one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return refused(io, "'" + path + "' exists; --force replaces it");
        return failure(io, "cannot create '" + path + "'", errno);
    }
    if (!finishKeyFile(fd, key)) {
        // errno is saved first because unlink may change it. The partial file is removed;
        // otherwise the next run would find it and ask for --force.
        const int error = errno;
        ::unlink(path.c_str());
        return failure(io, "cannot write '" + path + "'", error);
    }
    return kExitOK;
}

// A reader of the key file sees the old key or the new one, never a part of either.
int replaceKeyFile(Streams& io, const std::string& path, std::string_view key) {
    // The temporary file is made in the same folder because rename is atomic only within one file
    // system. mkstemp replaces the six X characters in place, hence the modifiable string.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return failure(io, "cannot create a file beside '" + path + "'", errno);
    // The rename runs only after the new content has been synced and the file closed. If either
    // step fails, the old key file is untouched and the temporary one is removed.
    if (!finishKeyFile(fd, key) || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return failure(io, "cannot replace '" + path + "'", error);
    }
    // Make the rename itself durable.
    const std::string folder(FinderMenuKit::PosixPath::parent(path));
    // The new key is already in place here, so a folder that cannot be opened or synced does not
    // change the result.
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    return kExitOK;
}

}  // namespace

int runMessage(const Args& args, Streams& io) {
    if (wantsHelp(args))
        return printHelp(io, kMessageUsage);
    MessageOptions options;
    if (auto problem = parseMessageArgs(args, options))
        return usageError(io, *problem, kMessageUsage);
    const std::string& command = options.subcommand;
    if (command != "encode" && command != "content" && command != "seal" && command != "verify")
        return usageError(io, "unknown message command '" + command + "'", kMessageUsage);

    std::string key;
    // parseMessageArgs has made sure that seal and verify have a key file. For encode and content
    // the key stays empty and is not used.
    if (options.keyFile) {
        auto bytes = readFile(*options.keyFile);
        if (!bytes)
            return refused(io, "cannot read key file '" + *options.keyFile + "'");
        key = std::move(*bytes);
    }

    const auto input = readAll(io.in);
    if (!input)
        return refused(io, "standard input is too large");
    const auto message = FinderMessageCodec::decode(*input);
    if (!message) {
        // verify gives its answer on standard output even for undecodable text, so a script can
        // read one word for each verdict; the other commands report this as an error.
        if (command == "verify") {
            io.out << "undecodable\n";
            return kExitRefused;
        }
        return refused(io, "not a message");
    }

    if (command == "encode")
        return printCanonical(io, *message);
    if (command == "content") {
        io.out << FinderMessageSigning::signedContent(*message);
        return kExitOK;
    }
    if (command == "seal")
        return printCanonical(io, FinderMessageSigning::sealed(*message, key));

    // Only verify gets this far. An empty verdict means valid; otherwise it holds the reason. With
    // the default window of 60000, a message stamped 1000 is valid at 61000 and expired at 61001.
    const auto verdict =
        FinderMessageSigning::validate(*message, key, options.nowMs.value_or(currentTimeMs()),
                                       options.windowMs.value_or(FinderMessageSigning::windowMs));
    if (verdict) {
        io.out << FinderMessageSigning::rawValue(*verdict) << "\n";
        return kExitRefused;
    }
    io.out << "valid\n";
    return kExitOK;
}

int runKeygen(const Args& args, Streams& io) {
    if (wantsHelp(args))
        return printHelp(io, kKeygenUsage);
    std::optional<std::string> path;
    bool force = false;
    for (const auto& arg : args) {
        if (arg == "--force") {
            force = true;
        } else if (arg.starts_with("-") && arg != "-") {
            return usageError(io, "unknown argument '" + arg + "'", kKeygenUsage);
        } else if (path) {
            return usageError(io, "more than one FILE given", kKeygenUsage);
        } else {
            path = arg;
        }
    }
    if (!path || path->empty())
        return usageError(io, "no FILE given", kKeygenUsage);

    // The key exists before any file is touched, so a failing random source cannot cost the user
    // an existing key file, even with --force.
    const auto key = FinderMenuSecret::generateKey();
    if (!key)
        return refused(io, "the system's secure random source failed; no key written");
    return force ? replaceKeyFile(io, *path, *key) : writeNewKeyFile(io, *path, *key);
}

}  // namespace FinderMenuKitTool
