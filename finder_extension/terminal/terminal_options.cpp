// SPDX-License-Identifier: MIT
#include "finder_extension/terminal/terminal_options.h"

#include <glib.h>

#include <charconv>

#include "linux/glib_handles.h"

namespace KorvaneFinderSync {
namespace {

std::optional<std::uint64_t> menuKindFrom(const std::string& text) {
    if (text == "items")
        return 0;
    if (text == "container")
        return 1;
    if (text == "sidebar")
        return 2;
    if (text == "toolbar")
        return 3;
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return number;
}

std::string absolute(const std::string& path) {
    return KorvaneLinux::GLibHandles::takeString(g_canonicalize_filename(path.c_str(), nullptr));
}

}  // namespace

std::string usageText() {
    return "usage: korvane-finder-sync menu [--kind items|container|sidebar|toolbar|N] "
           "[--target DIR] [--option] [PATH...]\n"
           "       korvane-finder-sync click (--tag N | --title TITLE | --path PARENT/TITLE) "
           "[--kind ...] [--target DIR] [--option] [PATH...]\n"
           "       korvane-finder-sync --help | --version\n";
}

std::variant<TerminalOptions, UsageError> parseTerminalOptions(
    const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return UsageError{"no command given"};
    TerminalOptions options;
    if (arguments[0] == "menu")
        options.command = TerminalOptions::Command::menu;
    else if (arguments[0] == "click")
        options.command = TerminalOptions::Command::click;
    else
        return UsageError{"unknown command \"" + arguments[0] + "\""};

    bool hasEntry = false;
    bool onlyPaths = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (onlyPaths || argument.empty() || argument[0] != '-' || argument == "-") {
            options.paths.push_back(absolute(argument));
            continue;
        }
        if (argument == "--") {
            onlyPaths = true;
            continue;
        }
        if (argument == "--option") {
            options.holdsOption = true;
            continue;
        }
        const bool takesValue = argument == "--kind" || argument == "--target" ||
                                argument == "--tag" || argument == "--title" ||
                                argument == "--path";
        if (!takesValue)
            return UsageError{"unknown option " + argument};
        if (i + 1 >= arguments.size())
            return UsageError{argument + " needs a value"};
        const std::string& value = arguments[++i];

        if (argument == "--kind") {
            const auto kind = menuKindFrom(value);
            if (!kind)
                return UsageError{"--kind takes items, container, sidebar, toolbar or a number"};
            options.menuKind = *kind;
        } else if (argument == "--target") {
            options.target = absolute(value);
        } else {
            if (options.command != TerminalOptions::Command::click)
                return UsageError{argument + " belongs to the click command"};
            if (hasEntry)
                return UsageError{"name one entry: --tag, --title or --path"};
            hasEntry = true;
            if (argument == "--tag") {
                options.entryBy = TerminalOptions::EntryBy::tag;
                const auto [end, error] =
                    std::from_chars(value.data(), value.data() + value.size(), options.tag);
                if (error != std::errc() || end != value.data() + value.size() || value.empty())
                    return UsageError{"--tag takes a number"};
            } else {
                options.entryBy = argument == "--title" ? TerminalOptions::EntryBy::title
                                                        : TerminalOptions::EntryBy::path;
                options.entryText = value;
            }
        }
    }
    if (options.command == TerminalOptions::Command::click && !hasEntry)
        return UsageError{"click needs --tag, --title or --path"};
    return options;
}

}  // namespace KorvaneFinderSync
