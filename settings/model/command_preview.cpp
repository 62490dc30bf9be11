// SPDX-License-Identifier: MIT
#include "settings/model/command_preview.h"

#include "menu_kit/files/finder_placeholder.h"
#include "settings/model/places.h"

namespace KorvaneSettings {
namespace {

// Empty text needs quotes too, or the argument would vanish from the line.
bool needsQuotes(const std::string& text) {
    return text.empty() || text.find_first_of(" \t\n'\"\\$`*?[]{}()<>|&;#~") != std::string::npos;
}

std::string quoted(const std::string& text) {
    if (!needsQuotes(text)) {
        return text;
    }
    std::string result = "'";
    for (char c : text) {
        if (c == '\'') {
            // A single-quoted string cannot contain its own quote, so it is closed, an escaped
            // quote added, and a new one opened: it's becomes 'it'\''s'.
            result += "'\\''";
        } else {
            result += c;
        }
    }
    return result + "'";
}

// The home folder as "~" ahead of the quoted rest, which a shell reads back as the same path.
std::string shown(const std::string& text, const std::string& home) {
    const std::string relative = homeRelative(text, home);
    if (relative == text) {
        return quoted(text);
    }
    // The tilde stays outside the quotes, where a shell still expands it: "My Files/a.txt" under
    // the home folder becomes ~/'My Files/a.txt'.
    return relative == "~" ? relative : "~/" + quoted(relative.substr(2));
}

}  // namespace

PreviewExample exampleUnder(const std::string& home, const std::string& fileName) {
    // A home of "/" is dropped so that the folder is "/Documents" and not "//Documents".
    const std::string folder = (home == "/" ? "" : home) + "/Documents";
    return {folder + "/" + fileName, folder, home};
}

std::string previewCommand(const std::string& program, const std::vector<std::string>& arguments,
                           bool passesDirectory, const PreviewExample& example) {
    const std::string rest = previewArguments(arguments, passesDirectory, example);
    return shown(program, example.home) + (rest.empty() ? "" : " " + rest);
}

std::string previewArguments(const std::vector<std::string>& arguments, bool passesDirectory,
                             const PreviewExample& example) {
    FinderMenuKit::FinderPlaceholder::Input input;
    input.selectedPaths = {example.selectedFile};
    input.targetPath = example.targetFolder;
    input.passesDirectory = passesDirectory;
    // Answers for the example without looking at the disk, where its paths need not exist: only
    // the selected file is not a folder.
    input.isDirectory = [&example](const std::string& path) -> std::optional<bool> {
        return path != example.selectedFile;
    };
    std::string line;
    for (const auto& argument : FinderMenuKit::FinderPlaceholder::expand(arguments, input)) {
        line += (line.empty() ? "" : " ") + shown(argument, example.home);
    }
    return line;
}

std::optional<std::vector<std::string>> splitArguments(const std::string& line) {
    std::vector<std::string> arguments;
    std::string current;
    // Tells an empty quoted argument from no argument at all: '' sets this and yields an empty
    // string, while plain white space yields nothing.
    bool inArgument = false;
    char quote = '\0';
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote != '\0') {
            if (c == quote) {
                // Closing a quote does not end the argument, so a'b c'd is read as the single
                // argument "ab cd".
                quote = '\0';
            } else if (c == '\\' && quote == '"' && i + 1 < line.size()) {
                // Only double quotes honour the backslash; between single quotes it is an ordinary
                // character.
                current += line[++i];
            } else {
                current += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inArgument) {
                arguments.push_back(std::move(current));
                // A moved-from string has no specified content, so it is cleared before the next
                // argument.
                current.clear();
                inArgument = false;
            }
            continue;
        }
        inArgument = true;
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\' && i + 1 < line.size()) {
            // A backslash that ends the line has nothing to escape and is kept as a character by
            // the branch below.
            current += line[++i];
        } else {
            current += c;
        }
    }
    if (quote != '\0') {
        return std::nullopt;
    }
    // The last argument has no white space after it to push it.
    if (inArgument) {
        arguments.push_back(std::move(current));
    }
    return arguments;
}

std::string joinArguments(const std::vector<std::string>& arguments) {
    std::string line;
    for (const auto& argument : arguments) {
        // An empty line means no argument was written yet, since even an empty one adds ''. The
        // characters tested below must all be ones needsQuotes knows, or quoted would return the
        // argument bare and splitArguments would read it differently.
        if (!line.empty()) {
            line += ' ';
        }
        // Placeholders stay readable: braces need no quotes for splitArguments.
        line += argument.find_first_of(" \t\n'\"\\") == std::string::npos && !argument.empty()
                    ? argument
                    : quoted(argument);
    }
    return line;
}

}  // namespace KorvaneSettings
