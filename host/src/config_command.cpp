// SPDX-License-Identifier: MIT
#include "host/src/config_command.h"

#include <gio/gdesktopappinfo.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>

#include "host/shared_state/config_save.h"
#include "host/shared_state/linux_preset_app.h"
#include "host/shared_state/linux_presets.h"
#include "host/shared_state/private_files.h"
#include "host/shared_state/shared_files.h"
#include "host/src/host_text.h"
#include "linux/glib_handles.h"
#include "linux/outcome.h"
#include "menu_kit/config/config_file.h"
#include "menu_kit/config/external_app_preset.h"
#include "menu_kit/config/finder_action_id.h"
#include "menu_kit/files/finder_placeholder.h"
#include "menu_kit/text/canonical_text.h"
#include "menu_kit/text/posix_path.h"

namespace KorvaneHost {

// Carries out the config subcommands: one dispatcher picks a handler by the first argument, and
// the handler checks its arguments before it touches the configuration. Handlers that edit pass a
// small function to one shared routine, which locks, loads, edits, saves and then announces the
// change. Showing the configuration and listing the presets only read. Results go to the context's
// output stream and notes or errors to its error stream, and the exit status travels back through
// each return value.
const char* const kConfigUsage =
    "usage: korvane-host config show\n"
    "       korvane-host config enable ACTION | disable ACTION\n"
    "       korvane-host config add-app (--preset NAME | --desktop-entry ID | --path PATH)\n"
    "                    [--name NAME] [--bundle-id ID] [--path PATH] [--arg ARG]...\n"
    "                    [--env NAME=VALUE]... [--passes-directory]\n"
    "       korvane-host config presets\n"
    "       korvane-host config remove-app NAME\n"
    "       korvane-host config add-dir PATH [--name NAME]\n"
    "       korvane-host config remove-dir NAME\n"
    "       korvane-host config reset\n"
    "ACTION: copyPath copyFileName toggleHidden openWith newFile commonDirectories "
    "directDelete\n";

namespace {

using FinderMenuKit::FinderMenuConfig;
using FinderMenuKit::Text::canonicallyEqual;

// For a command that was typed wrongly: the usage text goes along with the message. A well-formed
// command that cannot be carried out goes through `refused` instead, which is not given the usage
// text.
int usage(ConfigCommandContext& context, const std::string& message) {
    return KorvaneCommandLine::usageError(context.err, kProgram, message, kConfigUsage);
}

int refused(ConfigCommandContext& context, const std::string& message) {
    return KorvaneCommandLine::refused(context.err, kProgram, message);
}

// Refuses to change a file that does not read: it may still be the user's only copy.
using WhenUnreadable = std::function<std::string(const std::string& problem)>;

std::string repairFirst(const std::string& problem) {
    return "the configuration file does not read, so it is left as it is (" + problem +
           "); repair or remove it first";
}

// The read-modify-write of every subcommand, under the configuration lock, so that edits made
// at once by other commands, the settings window or the host all land. `edit` changes the
// configuration as the file holds it now (the reset one when there is none) and answers
// kExitOK to have it saved, or the exit status it already reported.
int change(ConfigCommandContext& context, const std::function<int(FinderMenuConfig&)>& edit,
           const WhenUnreadable& whenUnreadable = repairFirst) {
    {
        // The lock, the load and the save below are all given this one opened directory.
        auto directory = PrivateFiles::openPrivateDirectory(context.sharedDirectory);
        if (!directory) {
            return refused(context, "the configuration was not changed: " + directory.reason());
        }
        // The lock has to come before the load. If two commands both loaded first, the later save
        // would write back a configuration without the other's edit.
        auto lock = lockConfig(directory.value(), context.sharedDirectory);
        if (!lock) {
            return refused(context, lock.reason());
        }
        // There are three cases: a failure when the file does not read, success without a
        // configuration when there is no file yet, and success with one.
        ConfigOutcome outcome = loadConfigAt(directory.value(), context.sharedDirectory);
        if (!outcome) {
            return refused(context, whenUnreadable(outcome.reason()));
        }
        FinderMenuConfig config;
        if (outcome->config) {
            config = std::move(*outcome.value().config);
        } else {
            config = FinderMenuConfig::defaultConfiguration();
            config.resetToDefaults(context.fileManager);
        }
        // Any other status leaves before the save, so the file stays as it was and no change is
        // announced. The edit has printed its own message by then.
        if (const int status = edit(config); status != kExitOK) {
            return status;
        }
        if (auto saved = saveConfigAt(directory.value(), context.sharedDirectory, config); !saved) {
            return refused(context, "the configuration was not changed: " + saved.reason());
        }
    }
    // Told after the lock is given back: a reader woken by the news need not wait for it.
    if (context.announceChange) {
        context.announceChange();
    }
    return kExitOK;
}

// Options of the form --name VALUE; flags without a value are listed in `flags`.
struct ParsedOptions {
    // Pairs stay in the order typed and repeats are kept, so that each option's reader decides
    // whether the last one counts or all of them do.
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<std::string> flags;
    std::vector<std::string> positional;

    // The last of several wins: `--name A --name B` gives B.
    std::optional<std::string> last(const std::string& name) const {
        std::optional<std::string> found;
        for (const auto& [key, value] : values) {
            if (key == name) {
                found = value;
            }
        }
        return found;
    }
    std::vector<std::string> all(const std::string& name) const {
        std::vector<std::string> found;
        for (const auto& [key, value] : values) {
            if (key == name) {
                found.push_back(value);
            }
        }
        return found;
    }
    bool has(const std::string& flag) const {
        return std::find(flags.begin(), flags.end(), flag) != flags.end();
    }
};

// Reading starts at `from`, which lets callers step over the subcommand's own name at index 0.
KorvaneLinux::Result<ParsedOptions> parseOptions(const std::vector<std::string>& args,
                                                 std::size_t from,
                                                 const std::vector<std::string>& valueOptions,
                                                 const std::vector<std::string>& flagOptions) {
    using Parsed = KorvaneLinux::Result<ParsedOptions>;
    ParsedOptions parsed;
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (std::find(valueOptions.begin(), valueOptions.end(), arg) != valueOptions.end()) {
            if (i + 1 >= args.size()) {
                return Parsed::failure(arg + " needs a value");
            }
            // The next argument is taken as the value whatever it looks like, so `--arg
            // --new-window` passes "--new-window" on to the application instead of failing as an
            // unknown option.
            parsed.values.emplace_back(arg, args[++i]);
        } else if (std::find(flagOptions.begin(), flagOptions.end(), arg) != flagOptions.end()) {
            parsed.flags.push_back(arg);
        } else if (arg.rfind("--", 0) == 0) {
            // This comes after both lists, so only names in neither are turned down. A word with a
            // single dash, such as -x, falls through and counts as positional.
            return Parsed::failure("unknown option " + arg);
        } else {
            parsed.positional.push_back(arg);
        }
    }
    return parsed;
}

std::string absolutePath(const std::string& path) {
    // A path typed on the command line is relative to the shell's folder, which means nothing to
    // another process that reads the configuration later. From /srv, `work` becomes /srv/work.
    if (!path.empty() && path.front() == '/') {
        return path;
    }
    char buffer[4096];
    if (::getcwd(buffer, sizeof buffer) == nullptr) {
        // When the working directory cannot be read, or does not fit the buffer, the path goes
        // back as it was given.
        return path;
    }
    return FinderMenuKit::PosixPath::joined(buffer, path);
}

int show(ConfigCommandContext& context) {
    // Reads without going through `change`, so it takes no lock here, saves nothing and announces
    // nothing.
    ConfigOutcome outcome = loadConfig(context.sharedDirectory);
    if (!outcome) {
        return refused(context, "the configuration file does not read: " + outcome.reason());
    }
    FinderMenuConfig config;
    if (outcome->config) {
        config = std::move(*outcome.value().config);
    } else {
        // The note goes to the error stream, so the output stream holds the configuration text
        // alone and can be redirected to a file.
        context.err << "korvane-host: no configuration file yet; these are the defaults\n";
        config = FinderMenuConfig::defaultConfiguration();
        config.resetToDefaults(context.fileManager);
    }
    try {
        context.out << FinderMenuKit::ConfigFile::write(config) << "\n";
    } catch (const FinderMenuKit::ConfigFile::WriteError& error) {
        return refused(context, error.what());
    }
    return kExitOK;
}

int setAction(const std::vector<std::string>& args, ConfigCommandContext& context, bool enable) {
    // The subcommand itself is args[0], so one action makes two arguments.
    if (args.size() != 2) {
        return usage(context, args[0] + " takes one action");
    }
    // The name is checked before `change` is called, so a mistyped action never takes the lock or
    // creates a configuration file.
    auto id = FinderMenuKit::actionIDFromRawValue(args[1]);
    if (!id) {
        return usage(context, "no action named " + args[1]);
    }
    const int status = change(context, [&](FinderMenuConfig& config) {
        config.setEnabled(enable, *id);
        return kExitOK;
    });
    // Success is printed only once the save has gone through; on failure `change` has already said
    // why.
    if (status == kExitOK) {
        context.out << (enable ? HostText::format("操作 %s 已打开。", {args[1]})
                               : HostText::format("操作 %s 已关闭。", {args[1]}))
                    << "\n";
    }
    return status;
}

// Where a program is installed: the path itself when it names one, else the program found on
// PATH.
std::optional<std::string> installedProgram(const std::string& program) {
    // A slash marks a path, which is made absolute but not checked for existence. A bare name such
    // as `editor` is looked up and may give nothing.
    if (program.find('/') != std::string::npos) {
        return absolutePath(program);
    }
    return programOnPath(program);
}

// The desktop id of an entry's path, or of a program: its file name without ".desktop".
std::string identifierOf(const std::string& path) {
    std::string name = FinderMenuKit::FinderPlaceholder::lastComponent(path);
    constexpr std::string_view suffix = ".desktop";
    // The name must be longer than the suffix, so a file called just ".desktop" keeps its name
    // instead of becoming empty. For example, editor.desktop gives editor, and run.sh stays
    // run.sh.
    if (name.size() > suffix.size() && name.ends_with(suffix)) {
        name.resize(name.size() - suffix.size());
    }
    return name;
}

// Builds the record in two stages. First a preset, a desktop entry or a bare --path supplies the
// starting values, then the explicit options replace them. Everything is checked before `change`
// is called, so a mistake in the arguments leaves the file alone.
int addApp(const std::vector<std::string>& args, ConfigCommandContext& context) {
    const auto parsed = parseOptions(
        args, 1,
        {"--preset", "--name", "--bundle-id", "--desktop-entry", "--path", "--arg", "--env"},
        {"--passes-directory"});
    if (!parsed) {
        return usage(context, parsed.reason());
    }
    const ParsedOptions& options = parsed.value();
    if (!options.positional.empty()) {
        return usage(context, "unexpected argument " + options.positional.front());
    }
    FinderMenuKit::ExternalApp app;
    app.id = FinderMenuKit::UUID::random();
    std::optional<std::string> path = options.last("--path");
    // The fallback when neither the preset nor --arg says otherwise: the application gets the file
    // as its one argument.
    std::vector<std::string> arguments = {std::string(FinderMenuKit::FinderPlaceholder::file)};
    // A preset is looked at first; when one is named, --desktop-entry is not read.
    if (auto presetName = options.last("--preset")) {
        if (const LinuxAppPreset* preset = findLinuxPreset(*presetName)) {
            auto given = path;
            // A path from the user answers for whichever program the preset asks about, so the
            // search for an installed one is skipped.
            auto presetApp = appFromLinuxPreset(*preset, [&given](const std::string& program) {
                return given ? given : installedProgram(program);
            });
            if (!presetApp) {
                return refused(context, presetApp.reason() + "; give its path with --path");
            }
            // The preset's record replaces `app` whole, including the id set above. Its arguments
            // and path are copied out again because the common steps below write both fields anew.
            app = std::move(presetApp).value();
            arguments = app.arguments;
            path = app.path;
        } else {
            // Known on other systems only: its path says where it is here.
            const auto& presets = FinderMenuKit::allPresets();
            // Either the preset's name or its bundle id will do, and the comparison ignores how
            // accented letters are encoded.
            auto kitPreset = std::find_if(presets.begin(), presets.end(), [&](const auto& p) {
                return canonicallyEqual(p.name, *presetName) ||
                       canonicallyEqual(p.bundleID, *presetName);
            });
            if (kitPreset == presets.end()) {
                return refused(context, "no preset named " + *presetName +
                                            " (korvane-host config presets lists them)");
            }
            if (!path) {
                return usage(context, "the preset " + *presetName + " needs --path");
            }
            app.name = kitPreset->name;
            app.bundleID = kitPreset->bundleID;
            app.passesDirectory = kitPreset->passesDirectory;
        }
    } else if (auto entryID = options.last("--desktop-entry")) {
        // GIO looks entries up by file name, so the suffix is added to the id typed without it.
        // The result is null when no such entry can be loaded.
        const KorvaneLinux::GLibHandles::Object<GDesktopAppInfo> entry(
            g_desktop_app_info_new((*entryID + ".desktop").c_str()));
        if (!entry) {
            return refused(context, "no desktop entry " + *entryID + ".desktop is installed");
        }
        app.name = g_app_info_get_name(G_APP_INFO(entry.get()));
        app.bundleID = *entryID;
        // An explicit --path wins; otherwise the path recorded is that of the entry file itself,
        // not of the program it runs.
        if (!path) {
            path = g_desktop_app_info_get_filename(entry.get());
        }
    }
    // With --path alone none of the branches above ran, and this check is what catches a command
    // that named no source at all.
    if (!path || path->empty()) {
        return usage(context, "add-app needs --preset, --desktop-entry or --path");
    }
    app.path = *path;
    // The name comes from --name, then from the preset or entry, then from the path. With only
    // `--path /opt/editor/bin/editor`, both the name and the bundle id become "editor".
    app.name = options.last("--name").value_or(app.name);
    if (app.name.empty()) {
        app.name = identifierOf(app.path);
    }
    app.bundleID = options.last("--bundle-id").value_or(app.bundleID);
    if (app.bundleID.empty()) {
        app.bundleID = identifierOf(app.path);
    }
    // A single --arg replaces the preset's whole list rather than adding to it, so a caller who
    // still wants the file passed must include its placeholder.
    app.arguments = options.all("--arg");
    if (app.arguments.empty()) {
        app.arguments = arguments;
    }
    for (const std::string& assignment : options.all("--env")) {
        // Only the first "=" splits: `A=b=c` sets A to "b=c", and `A=` sets it to the empty
        // string. An empty name, as in `=b`, is turned down. When a name is repeated, the last
        // value stays.
        auto equals = assignment.find('=');
        if (equals == std::string::npos || equals == 0) {
            return usage(context, "--env takes NAME=VALUE, not " + assignment);
        }
        app.environment[assignment.substr(0, equals)] = assignment.substr(equals + 1);
    }
    // The flag can only switch this on; a preset that already passes the directory keeps doing so
    // without it.
    app.passesDirectory = app.passesDirectory || options.has("--passes-directory");
    app.showsInMenu = true;
    app.showsOnToolbar = true;
    // The message is put together now because the edit below moves `app` away, leaving its name
    // and path unusable afterwards.
    const std::string added = HostText::format("已添加应用程序“%s”（%s）。", {app.name, app.path});
    const int status = change(context, [&](FinderMenuConfig& config) {
        config.apps.push_back(std::move(app));
        // Only a note: the application is still added, and the action's setting is left to the
        // user.
        if (!FinderMenuKit::isEnabled(config, FinderMenuKit::FinderActionID::openWith)) {
            context.err << "korvane-host: note: the openWith action is off; "
                           "`korvane-host config enable openWith` shows the application\n";
        }
        return kExitOK;
    });
    if (status == kExitOK) {
        context.out << added << "\n";
    }
    return status;
}

int listPresets(const std::vector<std::string>& args, ConfigCommandContext& context) {
    if (args.size() != 1) {
        return usage(context, "presets takes no argument");
    }
    // One line each: id, name, the command it runs, and where it is installed ("-": not here).
    for (const LinuxAppPreset& preset : linuxPresets()) {
        std::string command = preset.program;
        for (const std::string& argument : preset.arguments) {
            command += " " + argument;
        }
        // Tabs separate the columns, since names and commands may contain spaces.
        context.out << preset.desktopID << "\t" << preset.name << "\t" << command << "\t"
                    << installedProgram(preset.program).value_or("-") << "\n";
    }
    return kExitOK;
}

// The member pointer picks the list to edit, so applications and directories share one
// implementation. Record needs a name, an id and a path.
template <class Record>
int removeNamed(const std::vector<std::string>& args, ConfigCommandContext& context,
                std::vector<Record> FinderMenuConfig::*records, const char* what) {
    if (args.size() != 2) {
        return usage(context, args[0] + " takes one name");
    }
    return change(context, [&](FinderMenuConfig& config) {
        auto& list = config.*records;
        const std::string& name = args[1];
        // The argument may be a name, an id or a path, and every record that matches goes: two
        // applications with the same name are both removed. The id and path must match exactly.
        auto removed = std::erase_if(list, [&name](const Record& record) {
            return canonicallyEqual(record.name, name) || record.id.uuidString() == name ||
                   record.path == name;
        });
        if (removed == 0) {
            // Returning the refusal from inside the edit also keeps `change` from saving and
            // announcing a configuration in which nothing changed.
            return refused(context, std::string("no ") + what + " named " + name);
        }
        return kExitOK;
    });
}

int addDir(const std::vector<std::string>& args, ConfigCommandContext& context) {
    const auto parsed = parseOptions(args, 1, {"--name"}, {});
    if (!parsed) {
        return usage(context, parsed.reason());
    }
    const ParsedOptions& options = parsed.value();
    if (options.positional.size() != 1) {
        return usage(context, "add-dir takes one path");
    }
    FinderMenuKit::CommonDirectory directory;
    directory.id = FinderMenuKit::UUID::random();
    // Trailing slashes go before the name is derived, so /srv/work/ is stored as /srv/work and is
    // called "work" unless --name says otherwise.
    directory.path =
        FinderMenuKit::PosixPath::withoutTrailingSlashes(absolutePath(options.positional.front()));
    directory.name = options.last("--name").value_or(
        FinderMenuKit::FinderPlaceholder::lastComponent(directory.path));
    directory.symbol = "folder";
    return change(context, [&](FinderMenuConfig& config) {
        config.directories.push_back(std::move(directory));
        return kExitOK;
    });
}

int reset(const std::vector<std::string>& args, ConfigCommandContext& context) {
    if (args.size() != 1) {
        return usage(context, "reset takes no argument");
    }
    // A file that does not read may still be the user's only copy of their settings.
    return change(
        context,
        [&](FinderMenuConfig& config) {
            // The loaded configuration is replaced whole, so nothing from it carries over. The
            // file must still have been readable for the edit to be reached.
            config = FinderMenuConfig::defaultConfiguration();
            config.resetToDefaults(context.fileManager);
            return kExitOK;
        },
        [&](const std::string&) {
            return "the configuration file does not read, so it is left as it is; move it "
                   "away first: " +
                   configPathOf(context.sharedDirectory);
        });
}

}  // namespace

int runConfigCommand(const std::vector<std::string>& args, ConfigCommandContext& context) {
    // The handlers read args[0] without a check of their own and rely on this one.
    if (args.empty()) {
        return usage(context, "config needs a subcommand");
    }
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        return KorvaneCommandLine::printHelp(context.out, kConfigUsage);
    }
    if (command == "show") {
        return args.size() == 1 ? show(context) : usage(context, "show takes no argument");
    }
    if (command == "enable" || command == "disable") {
        // Both words share one handler, and the comparison turns the word into the state to set.
        return setAction(args, context, command == "enable");
    }
    if (command == "add-app") {
        return addApp(args, context);
    }
    if (command == "presets") {
        return listPresets(args, context);
    }
    if (command == "remove-app") {
        // The last argument is only the word used in the message when nothing matches.
        return removeNamed(args, context, &FinderMenuConfig::apps, "application");
    }
    if (command == "add-dir") {
        return addDir(args, context);
    }
    if (command == "remove-dir") {
        return removeNamed(args, context, &FinderMenuConfig::directories, "directory");
    }
    if (command == "reset") {
        return reset(args, context);
    }
    return usage(context, "unknown config subcommand " + command);
}

}  // namespace KorvaneHost
