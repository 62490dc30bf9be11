// SPDX-License-Identifier: MIT
#include "menu_kit/files/finder_placeholder.h"

#include <gtest/gtest.h>

#include <set>

namespace FinderMenuKit::FinderPlaceholder {
namespace {

using Strings = std::vector<std::string>;

// Directories answer true, paths listed as unknown answer nothing, anything else false.
DirectoryTest directories(std::set<std::string> dirs, std::set<std::string> unknown = {}) {
    return [dirs = std::move(dirs),
            unknown = std::move(unknown)](const std::string& path) -> std::optional<bool> {
        // Unknown is looked up first, so a path listed in both sets gives no answer.
        if (unknown.count(path) != 0) {
            return std::nullopt;
        }
        return dirs.count(path) != 0;
    };
}

// Builds an input in which only "/q/d" and "/t" are directories; every other path answers false,
// never unknown.
Input selection(Strings paths, std::optional<std::string> target = std::nullopt,
                bool passesDirectory = false) {
    return {std::move(paths), std::move(target), passesDirectory, directories({"/q/d", "/t"})};
}

// The what text is printed on failure to tell the rows apart.
struct Case {
    const char* what;
    Strings arguments;
    Input input;
    Strings expected;
};

TEST(FinderPlaceholder, ExpandsTokensFromSelectionTargetAndDirectoryTest) {
    // Two files share the parent "/p" and the third item is a directory, so one selection shows
    // both repeated parents and a folder that stands for itself.
    const Strings mixed = {"/p/x.txt", "/p/y.txt", "/q/d"};
    // The rows set whole tokens against embedded ones: "{file}" gives three arguments,
    // "--files={file}" a single one joined with spaces. Tokens match by exact case and need their
    // closing brace, so "{FILE}" and "{dir" come through unchanged, and a leading space already
    // makes " {file}" an embedded token.
    const Case cases[] = {
        {"no arguments", {}, selection(mixed), {}},
        {"empty argument", {""}, selection(mixed), {""}},
        {"no tokens", {"-n", "--new-window"}, selection(mixed), {"-n", "--new-window"}},
        {"file per item", {"{file}"}, selection(mixed), mixed},
        {"file embedded", {"--files={file}"}, selection(mixed), {"--files=/p/x.txt /p/y.txt /q/d"}},
        {"file from target", {"{file}"}, selection({}, "/t"), {"/t"}},
        {"file without anything", {"a", "{file}", "b"}, selection({}), {"a", "b"}},
        {"file passing directories", {"{file}"}, selection(mixed, {}, true), {"/p", "/p", "/q/d"}},
        {"name passing directories", {"{name}"}, selection(mixed, {}, true), {"p", "p", "d"}},
        {"name", {"{name}"}, selection(mixed), {"x.txt", "y.txt", "d"}},
        {"name embedded", {"{name}!"}, selection(mixed), {"x.txt y.txt d!"}},
        {"target ignores passes directory", {"{file}"}, selection({}, "/t/f", true), {"/t/f"}},
        {"dir of a file", {"{dir}"}, selection({"/p/x.txt", "/q/d"}), {"/p"}},
        {"dir of a directory", {"{dir}"}, selection({"/q/d", "/p/x.txt"}), {"/q/d"}},
        {"dir ignores passes directory", {"{dir}"}, selection({"/q/d"}, {}, true), {"/q/d"}},
        {"dir from target", {"{dir}"}, selection({}, "/t"), {"/t"}},
        {"dir without anything", {"{dir}"}, selection({}), {}},
        {"folder prefers target", {"{folder}"}, selection({"/q/d"}, "/t"), {"/t"}},
        {"folder from selection", {"{folder}"}, selection({"/p/x.txt"}), {"/p"}},
        {"folder without anything", {"{folder}"}, selection({}), {}},
        {"folder embedded without anything", {"--cwd={folder}"}, selection({}), {"--cwd="}},
        {"all embedded",
         {"{dir}|{folder}|{name}|{file}"},
         selection({"/p/x.txt"}, "/t"),
         {"/p|/t|x.txt|/p/x.txt"}},
        {"repeated token", {"{dir}{dir}"}, selection({"/q/d"}), {"/q/d/q/d"}},
        {"not whole tokens",
         {" {file}", "{FILE}", "{path}", "{dir"},
         selection({"/p/x.txt"}),
         {" /p/x.txt", "{FILE}", "{path}", "{dir"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(expand(c.arguments, c.input), c.expected) << c.what;
    }
}

TEST(FinderPlaceholder, OnlyTrueCountsAsDirectory) {
    // The path is in both sets, so the test answers nothing. Both tokens then fall back to the
    // parent "/q", "{file}" because passesDirectory is set.
    Input unknown{{"/q/d"}, std::nullopt, true, directories({"/q/d"}, {"/q/d"})};
    EXPECT_EQ(expand({"{dir}", "{file}"}, unknown), (Strings{"/q", "/q"}));

    // A null test leaves the function empty, which must act like an unknown answer instead of
    // being called.
    Input noTest{{"/q/d"}, std::nullopt, true, nullptr};
    EXPECT_EQ(expand({"{dir}", "{file}"}, noTest), (Strings{"/q", "/q"}));
}

// A later pass replaces token text that an earlier one brought in with a path.
TEST(FinderPlaceholder, PassesRunInOrderOverEachOthersOutput) {
    const Input input{{"/odd/{dir}{name}"}, "/t/{file}", false, directories({})};
    // Values: {file} "/odd/{dir}{name}", {name} "{dir}{name}", {dir} "/odd", {folder} "/t/{file}".
    EXPECT_EQ(expanded("{file}", input), (Strings{"/odd/{dir}{name}"}));
    // The file pass gives "</odd/{dir}{name}>", the name pass "</odd/{dir}{dir}{name}>", and the
    // directory pass turns both "{dir}" into "/odd". The last "{name}" stays because its pass is
    // already over.
    EXPECT_EQ(expanded("<{file}>", input), (Strings{"</odd//odd/odd{name}>"}));
    // The "{file}" that comes in with the target folder stays as it is: the folder pass is last,
    // and no file pass follows it.
    EXPECT_EQ(expanded("{folder}+{file}", input), (Strings{"/t/{file}+/odd//odd/odd{name}"}));
}

// The rows include the two ends of the range: "/" is its own parent and last component, and a path
// without a slash has the parent ".". A space or a multibyte UTF-8 name must come through whole.
TEST(FinderPlaceholder, ParentAndLastComponentIgnoreATrailingSlash) {
    struct PathCase {
        std::string path;
        std::string parent;
        std::string last;
    };
    const PathCase cases[] = {
        {"/home/docs/report.txt", "/home/docs", "report.txt"},
        {"/home/docs/", "/home", "docs"},
        {"/home", "/", "home"},
        {"/", "/", "/"},
        {"/a b/\xE6\x96\x87\xE4\xBB\xB6", "/a b", "\xE6\x96\x87\xE4\xBB\xB6"},
        {"relative", ".", "relative"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parent(c.path), c.parent) << c.path;
        EXPECT_EQ(lastComponent(c.path), c.last) << c.path;
    }
}

}  // namespace
}  // namespace FinderMenuKit::FinderPlaceholder
