// SPDX-License-Identifier: MIT
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "menu_kit/files/delete_protection.h"
#include "menu_kit/files/finder_placeholder.h"
#include "menu_kit/files/new_file_naming.h"
#include "menu_kit/files/office_templates.h"
#include "menu_kit/text/canonical_text.h"
#include "tools/finder-menu-kit/tool_support.h"

namespace FinderMenuKitTool {
namespace {

namespace fs = std::filesystem;
using namespace FinderMenuKit;

// Runs the template, expand, new-name and protect commands. Each run function answers a help
// request first, then parses its own options, and only then does its work and writes the result to
// io.out. A malformed command line ends in usageError, while a well-formed request that cannot be
// met ends in refused. The rules for documents, placeholders, names and protection come from the
// library; the code here parses, prints and supplies the disk lookups that expand and new-name
// need as callbacks.
constexpr std::string_view kTemplateUsage =
    "usage: finder-menu-kit template EXT\n"
    "Writes the empty document for EXT (docx or xlsx, any letter case) to standard output.\n";

constexpr std::string_view kExpandUsage =
    "usage: finder-menu-kit expand [--selected PATH]... [--target PATH] [--passes-directory] "
    "-- ARG...\n"
    "Prints the arguments with {file}, {name}, {dir} and {folder} expanded, as a JSON array.\n"
    "Directories are looked up on disk, following links; a path that cannot be looked up is\n"
    "not known to be a directory.\n";

constexpr std::string_view kNewNameUsage =
    "usage: finder-menu-kit new-name --base NAME --ext EXT --in DIR\n"
    "Prints the first name that no entry of DIR has (links count as entries).\n";

constexpr std::string_view kProtectUsage =
    "usage: finder-menu-kit protect PATH [--home HOME]\n"
    "Prints why deleting PATH is refused (reason, a tab, the message key), or \"allowed\".\n"
    "HOME defaults to the user's home folder.\n";

// Reads the VALUE after an option into `value`; false when it is missing.
bool takeValue(const Args& args, std::size_t& i, std::string& value) {
    // On failure i stays on the option, so a caller can still quote args[i] in its message. The
    // value is taken as it stands, even when it looks like an option: "--selected --" selects a
    // path called "--".
    if (i + 1 >= args.size()) {
        return false;
    }
    value = args[++i];
    return true;
}

// Gives three answers: true for a directory, false for something that exists but is none, and
// nullopt when the disk does not tell. fs::status follows links, so a link to a directory counts
// as one.
std::optional<bool> directoryOnDisk(const std::string& path) {
    std::error_code error;
    const fs::file_type type = fs::status(path, error).type();
    if (type == fs::file_type::directory) {
        return true;
    }
    // none means that the lookup failed and not_found that nothing is there. With either one the
    // path may still be a link with a bad target, so the link itself is examined next.
    if (type != fs::file_type::none && type != fs::file_type::not_found) {
        return false;
    }
    // A link whose target is missing or unreadable is still there, and is not a directory.
    if (fs::symlink_status(path, error).type() == fs::file_type::symlink) {
        return false;
    }
    return std::nullopt;
}

// HOME wins over the password database, and an empty HOME counts as unset. The result is copied
// because getpwuid returns storage that a later call may overwrite.
std::optional<std::string> userHome() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home);
    }
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return std::string(entry->pw_dir);
    }
    return std::nullopt;
}

}  // namespace

int runTemplate(const Args& args, Streams& io) {
    if (wantsHelp(args)) {
        return printHelp(io, kTemplateUsage);
    }
    if (args.size() != 1) {
        return usageError(io, "template takes exactly one EXT", kTemplateUsage);
    }
    const auto document = OfficeTemplates::document(args[0]);
    if (!document) {
        return refused(io, "no template for " + args[0]);
    }
    // The size is passed explicitly, so zero bytes inside the document do not end the output
    // early.
    io.out.write(reinterpret_cast<const char*>(document->data()),
                 static_cast<std::streamsize>(document->size()));
    // A full disk or closed pipe may show only when buffered bytes are handed over, so the stream
    // is flushed before its state is tested. Without this a truncated document could be reported
    // as success.
    io.out.flush();
    if (!io.out) {
        return refused(io, "cannot write the document to standard output");
    }
    return kExitOK;
}

int runExpand(const Args& args, Streams& io) {
    if (wantsHelp(args)) {
        return printHelp(io, kExpandUsage);
    }
    FinderPlaceholder::Input input;
    // The library asks through this callback whether a path is a directory, and gets nullopt for
    // one that cannot be looked up.
    input.isDirectory = directoryOnDisk;
    std::size_t i = 0;
    // i outlives the loop because the position of "--" separates options from arguments. Only the
    // first "--" does so: in "-- a -- b" the arguments are a, -- and b.
    for (; i < args.size() && args[i] != "--"; ++i) {
        std::string value;
        if (args[i] == "--selected") {
            if (!takeValue(args, i, value)) {
                return usageError(io, "--selected needs a PATH", kExpandUsage);
            }
            input.selectedPaths.push_back(value);
        } else if (args[i] == "--target") {
            if (!takeValue(args, i, value)) {
                return usageError(io, "--target needs a PATH", kExpandUsage);
            }
            // A repeated --target replaces the earlier one, whereas --selected adds to a list in
            // command-line order.
            input.targetPath = value;
        } else if (args[i] == "--passes-directory") {
            input.passesDirectory = true;
        } else {
            return usageError(io, "unknown option '" + args[i] + "'", kExpandUsage);
        }
    }
    // Reaching the end means that no "--" was found. This test also keeps the begin() + i + 1
    // below within range; when "--" is the last argument the list is simply empty and prints as
    // [].
    if (i == args.size()) {
        return usageError(io, "missing '--' before the arguments", kExpandUsage);
    }
    const std::vector<std::string> arguments(args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                             args.end());
    const auto expanded = FinderPlaceholder::expand(arguments, input);
    // dump() throws on invalid UTF-8, so every argument is checked before anything is printed.
    for (const auto& argument : expanded) {
        if (!Text::isValidUTF8(argument)) {
            return refused(io, "an expanded argument is not valid UTF-8 and has no JSON form");
        }
    }
    io.out << nlohmann::json(expanded).dump() << "\n";
    return kExitOK;
}

int runNewName(const Args& args, Streams& io) {
    if (wantsHelp(args)) {
        return printHelp(io, kNewNameUsage);
    }
    std::optional<std::string> base;
    std::optional<std::string> extension;
    std::optional<std::string> folder;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string value;
        // One pointer selects the variable to fill, so the options may come in any order and a
        // repeated one overwrites its earlier value.
        std::optional<std::string>* slot = args[i] == "--base"  ? &base
                                           : args[i] == "--ext" ? &extension
                                           : args[i] == "--in"  ? &folder
                                                                : nullptr;
        if (slot == nullptr) {
            return usageError(io, "unknown argument '" + args[i] + "'", kNewNameUsage);
        }
        // takeValue has not moved i when it fails, so args[i] in the message is still the option's
        // name.
        if (!takeValue(args, i, value)) {
            return usageError(io, args[i] + " needs a value", kNewNameUsage);
        }
        *slot = value;
    }
    // Tests whether the options were given, not whether they hold text: --ext "" passes and asks
    // for a name without an extension.
    if (!base || !extension || !folder) {
        return usageError(io, "--base, --ext and --in are all required", kNewNameUsage);
    }
    // A slash would let the candidate name an entry outside the folder being searched; a leading
    // one would even make the path join below drop the folder.
    if (base->find('/') != std::string::npos || extension->find('/') != std::string::npos) {
        return refused(io, "a file name cannot contain '/'");
    }
    std::error_code error;
    // Follows links, so a link to a folder is accepted. A path that cannot be examined also yields
    // false and is refused.
    if (!fs::is_directory(*folder, error)) {
        return refused(io, "not a folder: " + *folder);
    }

    // A candidate that cannot be looked up is neither free nor taken: stop and say so rather
    // than hand out a name that may belong to an existing file.
    std::optional<std::string> failure;
    // The callback returns true when the candidate is taken. It has no third answer for a failed
    // lookup, so it records the failure on the side, and the name is printed only after that
    // record has been found empty.
    const std::string name =
        NewFileNaming::availableName(*base, *extension, [&](const std::string& candidate) {
            std::error_code lookup;
            const fs::path path = fs::path(*folder) / candidate;
            // Examines the entry itself instead of what it links to, so a dangling link still
            // counts as taken.
            const fs::file_status status = fs::symlink_status(path, lookup);
            // Must come before the test of lookup, because a missing entry can set the error code
            // too. In the other order a free name would be reported as a failure.
            if (status.type() == fs::file_type::not_found) {
                return false;
            }
            if (lookup) {
                failure = "cannot look up " + path.string() + ": " + lookup.message();
                return false;
            }
            return true;
        });
    if (failure) {
        return refused(io, *failure);
    }
    io.out << name << "\n";
    return kExitOK;
}

int runProtect(const Args& args, Streams& io) {
    if (wantsHelp(args)) {
        return printHelp(io, kProtectUsage);
    }
    std::optional<std::string> path;
    std::optional<std::string> home;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string value;
        // After the first "--" every argument is a PATH, which lets "protect -- --home" ask about
        // a path called "--home".
        if (!optionsEnded && args[i] == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && args[i] == "--home") {
            if (!takeValue(args, i, value)) {
                return usageError(io, "--home needs a HOME", kProtectUsage);
            }
            home = value;
        } else if (path) {
            return usageError(io, "protect takes exactly one PATH", kProtectUsage);
        } else {
            path = args[i];
        }
    }
    if (!path) {
        return usageError(io, "protect takes exactly one PATH", kProtectUsage);
    }
    // The environment is consulted only when --home was not given.
    if (!home) {
        home = userHome();
        if (!home) {
            return refused(io, "cannot tell the user's home folder; pass --home");
        }
    }
    // An empty result means that deletion is allowed.
    const auto reason = DeleteProtection::reason(*path, *home);
    if (reason) {
        io.out << DeleteProtection::rawValue(*reason) << "\t"
               << DeleteProtection::messageKey(*reason) << "\n";
    } else {
        io.out << "allowed\n";
    }
    // A refusal to delete is still a successful answer, so the status is the same in both cases
    // and callers must read the output to tell them apart.
    return kExitOK;
}

}  // namespace FinderMenuKitTool
