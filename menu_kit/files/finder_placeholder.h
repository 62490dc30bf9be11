// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Turns the launch arguments of a configured external application into the final argument list
// for a click, from the Finder selection, the target folder and a directory test supplied by the
// caller. Pure apart from the calls to that test; safe on any thread.
namespace FinderMenuKit::FinderPlaceholder {

inline constexpr std::string_view file = "{file}";
inline constexpr std::string_view directory = "{dir}";
inline constexpr std::string_view name = "{name}";
inline constexpr std::string_view folder = "{folder}";

// Answers true for a directory, false for anything else, and nothing when it does not know (for
// instance the path does not exist). Only true counts as a directory. Called synchronously on
// the expanding thread, possibly several times for one path, so it should be cheap and stable.
using DirectoryTest = std::function<std::optional<bool>(const std::string& path)>;

struct Input {
    std::vector<std::string> selectedPaths;  // absolute, in selection order; may be empty
    std::optional<std::string> targetPath;   // the folder the menu was opened on
    bool passesDirectory = false;            // selected files stand for their parent folders
    DirectoryTest isDirectory;               // empty: every answer is "does not know"
};

// The arguments expanded one by one, concatenated in order.
std::vector<std::string> expand(const std::vector<std::string>& arguments, const Input& input);

// An argument that is exactly one token becomes zero or more arguments ("{file}" and "{name}":
// one per file value; "{dir}" and "{folder}": one, or none without a value). Any other argument
// becomes exactly one, with the tokens replaced in four passes in the order {file}, {name},
// {dir}, {folder}: each pass sees the text of the one before, so token text that a path brings
// in is replaced by a later pass. Multiple values are joined with one space and not quoted.
std::vector<std::string> expanded(std::string_view argument, const Input& input);

// One value per selected path (its parent folder when passesDirectory is set and the path is not
// a directory); without a selection the target path alone; otherwise none.
std::vector<std::string> fileValues(const Input& input);

// The first selected path if it is a directory, else its parent folder; without a selection the
// target path. passesDirectory plays no part.
std::optional<std::string> directoryValue(const Input& input);

// Paths are expected absolute and clean. A trailing "/" is ignored: "/a/b" and "/a/b/" both
// give "/a"; "/a" and "/" give "/"; a path without any "/" gives ".".
std::string parent(std::string_view path);

// A trailing "/" is ignored: "/a/b" and "/a/b/" give "b"; "/" gives "/".
std::string lastComponent(std::string_view path);

}  // namespace FinderMenuKit::FinderPlaceholder
