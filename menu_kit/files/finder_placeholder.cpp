// SPDX-License-Identifier: MIT
#include "menu_kit/files/finder_placeholder.h"

#include <iterator>
#include <utility>

#include "menu_kit/text/canonical_text.h"
#include "menu_kit/text/posix_path.h"

namespace FinderMenuKit::FinderPlaceholder {
namespace {

// Expands placeholder tokens in launch arguments into paths or names taken from the selection and
// the target folder. An argument that is one whole token can yield several arguments or none,
// while any other text goes through successive replacement passes and stays one argument. Both
// routes draw on the same value functions, which ask the caller's directory test when they need to
// tell a folder from a file.
bool isDirectoryPath(const Input& input, const std::string& path) {
    return input.isDirectory && input.isDirectory(path) == true;
}

std::string joined(const std::vector<std::string>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += ' ';
        }
        text += values[i];
    }
    return text;
}

std::vector<std::string> lastComponents(const std::vector<std::string>& paths) {
    std::vector<std::string> names;
    names.reserve(paths.size());
    for (const auto& path : paths) {
        names.push_back(lastComponent(path));
    }
    return names;
}

// The target wins here even when something is selected, the reverse of directoryValue.
std::optional<std::string> folderValue(const Input& input) {
    return input.targetPath ? input.targetPath : directoryValue(input);
}

// Every occurrence, left to right; inserted text is not searched again within this pass.
std::string replacingAll(std::string_view text, std::string_view token,
                         std::string_view replacement) {
    std::string result;
    std::size_t start = 0;
    for (std::size_t found = text.find(token); found != std::string_view::npos;
         found = text.find(token, start)) {
        result.append(text.substr(start, found - start));
        result.append(replacement);
        // Continuing behind the token keeps the search moving forward and copies each stretch of
        // text once.
        start = found + token.size();
    }
    result.append(text.substr(start));
    return result;
}

std::vector<std::string> optionalArgument(std::optional<std::string> value) {
    if (!value) {
        return {};
    }
    return {std::move(*value)};
}

}  // namespace

std::vector<std::string> expand(const std::vector<std::string>& arguments, const Input& input) {
    std::vector<std::string> result;
    for (const auto& argument : arguments) {
        auto pieces = expanded(argument, input);
        // A token without a value adds no element, so {"a", "{file}", "b"} with no selection and
        // no target becomes {"a", "b"}.
        result.insert(result.end(), std::make_move_iterator(pieces.begin()),
                      std::make_move_iterator(pieces.end()));
    }
    return result;
}

std::vector<std::string> expanded(std::string_view argument, const Input& input) {
    // Whole tokens are handled before any replacement so that each path stays an argument of its
    // own, even with spaces in it.
    if (Text::canonicallyEqual(argument, file)) {
        return fileValues(input);
    }
    if (Text::canonicallyEqual(argument, name)) {
        // Names come from the file values, so with passesDirectory set "/p/x.txt" gives "p", not
        // "x.txt".
        return lastComponents(fileValues(input));
    }
    if (Text::canonicallyEqual(argument, directory)) {
        return optionalArgument(directoryValue(input));
    }
    if (Text::canonicallyEqual(argument, folder)) {
        return optionalArgument(folderValue(input));
    }
    // Values are asked for afresh in every pass, never cached: the directory test may see one
    // path several times, even for an argument without tokens.
    std::string text = replacingAll(argument, file, joined(fileValues(input)));
    text = replacingAll(text, name, joined(lastComponents(fileValues(input))));
    // Inside other text a missing value becomes empty and the argument remains: "--cwd={folder}"
    // turns into "--cwd=".
    text = replacingAll(text, directory, directoryValue(input).value_or(""));
    text = replacingAll(text, folder, folderValue(input).value_or(""));
    return {std::move(text)};
}

std::vector<std::string> fileValues(const Input& input) {
    if (input.selectedPaths.empty()) {
        return optionalArgument(input.targetPath);
    }
    std::vector<std::string> values;
    values.reserve(input.selectedPaths.size());
    for (const auto& path : input.selectedPaths) {
        // The directory test runs only when passesDirectory is set; otherwise paths go through
        // untested.
        if (!input.passesDirectory || isDirectoryPath(input, path)) {
            values.push_back(path);
        } else {
            // Duplicates are kept: two files in "/p" give "/p" twice, so values still match the
            // selection one to one.
            values.push_back(parent(path));
        }
    }
    return values;
}

std::optional<std::string> directoryValue(const Input& input) {
    if (input.selectedPaths.empty()) {
        return input.targetPath;
    }
    const std::string& first = input.selectedPaths.front();
    // Only the first path decides, so with "/p/x.txt" and "/q/d" selected the result is "/p".
    return isDirectoryPath(input, first) ? first : parent(first);
}

std::string parent(std::string_view path) {
    return std::string(PosixPath::parent(path));
}

std::string lastComponent(std::string_view path) {
    return std::string(PosixPath::lastComponent(path));
}

}  // namespace FinderMenuKit::FinderPlaceholder
