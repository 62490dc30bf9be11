// SPDX-License-Identifier: MIT
#include <nlohmann/json.hpp>
#include <variant>

#include "menu_kit/config/config_file.h"
#include "menu_kit/config/external_app_preset.h"
#include "menu_kit/config/linux_file_manager.h"
#include "menu_kit/messaging/finder_menu_contract.h"
#include "menu_kit/planning/finder_menu_spec.h"
#include "tools/finder-menu-kit/tool_support.h"

namespace FinderMenuKitTool {
namespace {

using namespace FinderMenuKit;
using nlohmann::json;
using nlohmann::ordered_json;

// Carries out the config, presets and plan commands: it checks the arguments, reads a
// configuration or a menu context, and prints the answer as JSON. The three run functions at the
// end are the entry points; they look for a help request first, then for wrong arguments, and read
// input after that. A reader that fails has already written its one-line message and gives no
// value, so its caller just returns kExitRefused. For a plan, the configuration from the file and
// the context from standard input meet in FinderMenuSpec::build, and planJSON turns the resulting
// lists into output.
constexpr std::string_view kConfigUsage =
    "usage: finder-menu-kit config read [FILE]\n"
    "       finder-menu-kit config default\n"
    "       finder-menu-kit config reset\n"
    "       finder-menu-kit config enable ACTION\n"
    "       finder-menu-kit config disable ACTION\n"
    "read     reads a menu configuration (FILE, or standard input) as the extension does and\n"
    "         prints it back as the host application writes it\n"
    "default  prints the default configuration\n"
    "reset    prints the configuration reset to defaults on this machine, with its standard\n"
    "         directories\n"
    "enable, disable\n"
    "         read a configuration on standard input, switch ACTION on or off and print it\n"
    "ACTION is one of: copyPath copyFileName toggleHidden openWith newFile commonDirectories\n"
    "directDelete\n";

constexpr std::string_view kPresetsUsage =
    "usage: finder-menu-kit presets\n"
    "Prints the known external applications as a JSON array of objects with name, bundleID\n"
    "and passesDirectory.\n";

constexpr std::string_view kPlanUsage =
    "usage: finder-menu-kit plan --config FILE\n"
    "Reads a menu context as a JSON object on standard input and prints the menu planned for\n"
    "it with the configuration in FILE. The context's fields, each optional:\n"
    "  surface                  \"items\" (default), \"container\", \"sidebar\" or \"toolbar\"\n"
    "  selectedPaths            array of paths (default empty; the first 1000 are kept, as the\n"
    "                           extension keeps them)\n"
    "  targetPath               path (default absent)\n"
    "  hostIsRunning, holdsOption, selectionContainsHidden, containerHasHiddenItems\n"
    "                           true or false (default false)\n"
    "The plan is one object with the lists items, openWith, newFile, directories, trailing.\n";

// The menu context is a small document; anything nested deeper than this is no context.
constexpr int kMaxContextDepth = 16;

// dump gives the whole text before anything is streamed, so a string that is not valid UTF-8
// throws while the output is still empty, and the result is a refusal rather than half a document.
int printJSON(Streams& io, const ordered_json& value) {
    try {
        io.out << value.dump(2) << "\n";
    } catch (const json::exception&) {
        return refused(io, "the result holds text that is not valid UTF-8");
    }
    return kExitOK;
}

// As in printJSON, the text is complete before it reaches the stream, so a WriteError leaves the
// output empty.
int printConfig(Streams& io, const FinderMenuConfig& config) {
    try {
        io.out << ConfigFile::write(config) << "\n";
    } catch (const ConfigFile::WriteError& error) {
        return refused(io, error.what());
    }
    return kExitOK;
}

// Reads a configuration document from FILE ("-" or none: standard input).
std::optional<FinderMenuConfig> readConfig(Streams& io, const std::optional<std::string>& file) {
    // No value returned means the reason is already on the error stream, so a caller must not
    // report it again.
    std::string text;
    std::string source = "standard input";
    if (file && *file != "-") {
        auto contents = readFile(*file);
        if (!contents) {
            refused(io, "cannot read '" + *file + "'");
            return std::nullopt;
        }
        text = std::move(*contents);
        source = "'" + *file + "'";
    } else {
        auto input = readAll(io.in);
        if (!input) {
            refused(io, "standard input is too large");
            return std::nullopt;
        }
        text = std::move(*input);
    }
    try {
        return ConfigFile::read(text);
    } catch (const ConfigFile::ReadError& error) {
        refused(io, "cannot read the configuration in " + source + ": " + error.what());
        return std::nullopt;
    }
}

std::string actionList() {
    std::string list;
    for (FinderActionID id : allActionIDs) {
        if (!list.empty())
            list += ", ";
        list += rawValue(id);
    }
    return list;
}

// args still begins with the subcommand, so a correct call has two entries, such as enable and
// openWith; runConfig has made sure that args[0] exists.
int runSetEnabled(const Args& args, Streams& io, bool enabled) {
    if (args.size() != 2)
        return usageError(io, "config " + args[0] + " takes one ACTION", kConfigUsage);
    // The action is looked up before standard input is read, so a mistyped name is reported
    // without waiting for a document.
    const auto id = actionIDFromRawValue(args[1]);
    if (!id) {
        return usageError(io, "unknown action '" + args[1] + "'; the actions are " + actionList(),
                          kConfigUsage);
    }
    auto config = readConfig(io, std::nullopt);
    if (!config)
        return kExitRefused;
    config->setEnabled(enabled, *id);
    return printConfig(io, *config);
}

// --- plan ---------------------------------------------------------------------------------

struct ContextError {
    std::string message;
};

// An absent key is a success that leaves flag untouched, so the default already in the context
// stands. A present key must hold a JSON boolean: 1 and null are both refused, with the key named
// in problem.
bool readFlag(const json& object, const char* key, bool& flag, std::string& problem) {
    const auto found = object.find(key);
    if (found == object.end())
        return true;
    if (!found->is_boolean()) {
        problem = std::string("\"") + key + "\" must be true or false";
        return false;
    }
    flag = found->get<bool>();
    return true;
}

// Fills a default context with the fields that are present and stops at the first wrong one,
// describing it in problem without printing. Keys it does not ask for are ignored.
std::optional<FinderMenuContext> contextFromJSON(const json& object, std::string& problem) {
    // find on a JSON value that is not an object gives end(), so without this test [] would pass
    // for a context with no fields.
    if (!object.is_object()) {
        problem = "the menu context must be a JSON object";
        return std::nullopt;
    }
    FinderMenuContext context;
    if (const auto found = object.find("surface"); found != object.end()) {
        const auto surface = found->is_string()
                                 ? surfaceFromRawValue(found->get_ref<const std::string&>())
                                 : std::nullopt;
        if (!surface) {
            problem = "\"surface\" must be \"items\", \"container\", \"sidebar\" or \"toolbar\"";
            return std::nullopt;
        }
        context.surface = *surface;
    }
    if (const auto found = object.find("selectedPaths"); found != object.end()) {
        if (!found->is_array()) {
            problem = "\"selectedPaths\" must be an array of strings";
            return std::nullopt;
        }
        for (const json& path : *found) {
            if (!path.is_string()) {
                problem = "\"selectedPaths\" must be an array of strings";
                return std::nullopt;
            }
            // Paths past the limit are dropped without an error, but the type test above still
            // covers them: with a limit of 1000, a number in position 1001 refuses the whole
            // context.
            if (context.selectedPaths.size() <
                static_cast<std::size_t>(FinderMenuContract::maxSelectedPaths)) {
                context.selectedPaths.push_back(path.get<std::string>());
            }
        }
    }
    // A null target path counts as absent, unlike a null surface, list or flag, which is refused.
    if (const auto found = object.find("targetPath"); found != object.end() && !found->is_null()) {
        if (!found->is_string()) {
            problem = "\"targetPath\" must be a string";
            return std::nullopt;
        }
        context.targetPath = found->get<std::string>();
    }
    if (!readFlag(object, "hostIsRunning", context.hostIsRunning, problem) ||
        !readFlag(object, "holdsOption", context.holdsOption, problem) ||
        !readFlag(object, "selectionContainsHidden", context.selectionContainsHidden, problem) ||
        !readFlag(object, "containerHasHiddenItems", context.containerHasHiddenItems, problem)) {
        return std::nullopt;
    }
    return context;
}

std::optional<FinderMenuContext> readContext(Streams& io) {
    const auto input = readAll(io.in);
    if (!input) {
        refused(io, "standard input is too large");
        return std::nullopt;
    }
    const std::string& text = *input;
    bool tooDeep = false;
    json document;
    try {
        // The outermost bracket has depth 0, so 17 nested empty arrays pass and an 18th bracket,
        // at depth 17, sets the flag. From then on the callback returns false and the parser
        // discards what it reads instead of storing it, while still checking the syntax: a text
        // both too deep and malformed ends in the exception below.
        document = json::parse(text, [&tooDeep](int depth, json::parse_event_t, json&) {
            if (depth > kMaxContextDepth)
                tooDeep = true;
            return !tooDeep;
        });
    } catch (const json::exception&) {
        refused(io, "the menu context on standard input is not JSON");
        return std::nullopt;
    }
    // Tested before the content is looked at, since a discarded document would otherwise be
    // refused for not being an object.
    if (tooDeep) {
        refused(io, "the menu context on standard input is nested too deeply");
        return std::nullopt;
    }
    std::string problem;
    auto context = contextFromJSON(document, problem);
    if (!context)
        refused(io, problem);
    return context;
}

// The key is written as it stands, with any placeholder unfilled, and the value goes beside it: a
// title for two hidden items has a key containing %lld and a count of 2.
ordered_json titleJSON(const FinderMenuItemSpec::Title& title) {
    ordered_json object = ordered_json::object();
    object["key"] = title.key();
    switch (title.kind) {
        case FinderMenuItemSpec::Title::Kind::text:
            break;
        case FinderMenuItemSpec::Title::Kind::name:
            object["name"] = title.nameValue;
            break;
        case FinderMenuItemSpec::Title::Kind::count:
            object["count"] = title.countValue;
            break;
    }
    return object;
}

ordered_json itemJSON(const FinderMenuItemSpec& item) {
    ordered_json object = ordered_json::object();
    // A separator has no command or title to show, so its object holds this one field.
    if (item.isSeparator) {
        object["separator"] = true;
        return object;
    }
    // The branch is settled at compile time for each type the variant can hold. The last one takes
    // whatever type is not named above it, so a type added to the variant prints as launchHost
    // until it gets a branch of its own.
    std::visit(
        [&object](const auto& command) {
            using Command = std::decay_t<decltype(command)>;
            if constexpr (std::is_same_v<Command, FinderMenuItemSpec::Send>) {
                object["command"] = "send";
                object["action"] = std::string(rawValue(command.action));
                if (command.itemID)
                    object["itemID"] = command.itemID->uuidString();
            } else if constexpr (std::is_same_v<Command, FinderMenuItemSpec::CopyPaths>) {
                object["command"] = "copyPaths";
            } else if constexpr (std::is_same_v<Command, FinderMenuItemSpec::CopyFileNames>) {
                object["command"] = "copyFileNames";
            } else {
                object["command"] = "launchHost";
            }
        },
        item.command);
    object["title"] = titleJSON(item.title);
    object["skipConfirmation"] = item.skipConfirmation;
    return object;
}

ordered_json planJSON(const FinderMenuSpec& spec) {
    auto list = [](const std::vector<FinderMenuItemSpec>& items) {
        // Started as an array because a default ordered_json is null, and an empty list must print
        // as [] and not as null.
        ordered_json array = ordered_json::array();
        for (const auto& item : items)
            array.push_back(itemJSON(item));
        return array;
    };
    ordered_json object = ordered_json::object();
    object["items"] = list(spec.items);
    object["openWith"] = list(spec.openWith);
    object["newFile"] = list(spec.newFile);
    object["directories"] = list(spec.directories);
    object["trailing"] = list(spec.trailing);
    return object;
}

}  // namespace

int runConfig(const Args& args, Streams& io) {
    if (wantsHelp(args))
        return printHelp(io, kConfigUsage);
    // Must come before args[0] is read, which an empty list does not have.
    if (args.empty())
        return usageError(io, "config needs a subcommand", kConfigUsage);
    const std::string& sub = args[0];
    if (sub == "read") {
        if (args.size() > 2)
            return usageError(io, "config read takes at most one FILE", kConfigUsage);
        auto config = readConfig(io, args.size() == 2 ? std::optional(args[1]) : std::nullopt);
        return config ? printConfig(io, *config) : kExitRefused;
    }
    if (sub == "default" || sub == "reset") {
        if (args.size() != 1)
            return usageError(io, "config " + sub + " takes no arguments", kConfigUsage);
        if (sub == "default")
            return printConfig(io, FinderMenuConfig::defaultConfiguration());
        // Unlike default, reset depends on the machine: its standard directories are found through
        // this file manager.
        LinuxFileManager fileManager;
        FinderMenuConfig config;
        config.resetToDefaults(fileManager);
        return printConfig(io, config);
    }
    if (sub == "enable" || sub == "disable")
        return runSetEnabled(args, io, sub == "enable");
    return usageError(io, "unknown config subcommand '" + sub + "'", kConfigUsage);
}

int runPresets(const Args& args, Streams& io) {
    if (wantsHelp(args))
        return printHelp(io, kPresetsUsage);
    if (!args.empty())
        return usageError(io, "presets takes no arguments", kPresetsUsage);
    ordered_json array = ordered_json::array();
    for (const ExternalAppPreset& preset : allPresets()) {
        ordered_json object = ordered_json::object();
        object["name"] = preset.name;
        object["bundleID"] = preset.bundleID;
        object["passesDirectory"] = preset.passesDirectory;
        array.push_back(std::move(object));
    }
    return printJSON(io, array);
}

int runPlan(const Args& args, Streams& io) {
    if (wantsHelp(args))
        return printHelp(io, kPlanUsage);
    std::optional<std::string> configFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Takes --config once and with a value. A second --config, one at the end with nothing
        // after it, and any other word fall to the usage error.
        if (args[i] == "--config" && i + 1 < args.size() && !configFile) {
            // The increment steps over the file name, so the loop does not test it as an argument:
            // for --config a extra, i goes from 0 to 1 here, then to 2, where extra is refused.
            configFile = args[++i];
        } else {
            return usageError(io, "unexpected argument '" + args[i] + "'", kPlanUsage);
        }
    }
    if (!configFile)
        return usageError(io, "plan needs --config FILE", kPlanUsage);
    // readConfig would take - as standard input, which the context needs, and the stream can be
    // consumed once.
    if (*configFile == "-")
        return usageError(io, "the menu context is read from standard input; --config needs a file",
                          kPlanUsage);
    // Read before the context, so when both are bad the configuration is the one reported.
    auto config = readConfig(io, configFile);
    if (!config)
        return kExitRefused;
    auto context = readContext(io);
    if (!context)
        return kExitRefused;
    // Both values are given up to build, so nothing may read config or context after this point.
    return printJSON(io, planJSON(FinderMenuSpec::build(std::move(*config), std::move(*context))));
}

}  // namespace FinderMenuKitTool
