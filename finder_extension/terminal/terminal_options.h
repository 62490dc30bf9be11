// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace KorvaneFinderSync {

// What `korvane-finder-sync` was asked to do.
//   menu  [--kind items|container|sidebar|toolbar|N] [--target DIR] [--option] [PATH...]
//   click (--tag N | --title TITLE | --path "PARENT/TITLE") [the same options]
struct TerminalOptions {
    enum class Command { menu, click };
    enum class EntryBy { tag, title, path };

    Command command = Command::menu;
    std::uint64_t menuKind = 0;
    // Absolute, as given relative to the working directory.
    std::optional<std::string> target;
    bool holdsOption = false;
    std::vector<std::string> paths;

    // The entry a click is for.
    EntryBy entryBy = EntryBy::tag;
    std::int64_t tag = 0;
    std::string entryText;  // the title, or "PARENT/TITLE"
};

struct UsageError {
    std::string message;
};

std::variant<TerminalOptions, UsageError> parseTerminalOptions(
    const std::vector<std::string>& arguments);

// The text printed with a usage error.
std::string usageText();

}  // namespace KorvaneFinderSync
