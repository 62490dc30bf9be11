// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "menu_kit/files/office_templates.h"
#include "menu_kit/testing/temporary_directory.h"
#include "tools/finder-menu-kit/testing/tool_run.h"
#include "tools/finder-menu-kit/tool_support.h"

namespace FinderMenuKitTool {
namespace {

namespace fs = std::filesystem;

using FinderMenuKit::Testing::TemporaryDirectory;
using Testing::run;
using Testing::ToolRun;

// Checks the template, expand, new-name and protect commands, mostly through run(), which returns
// the exit status and the captured output and error text. One test starts the built program
// through the shell instead, to cover real standard output. Tests that need files work in a
// temporary folder, and the test of the default home folder changes HOME and puts it back. asText
// turns document bytes into a string so that they can be compared with captured output.
std::string asText(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

TEST(TemplateCommand, WritesTheDocumentOrRefusesWithNothingOnStandardOutput) {
    const ToolRun word = run({"template", "docx"});
    EXPECT_EQ(word.status, kExitOK);
    EXPECT_EQ(word.out, asText(*FinderMenuKit::OfficeTemplates::document("docx")));
    // The upper-case name must give the same bytes as the lower-case one.
    EXPECT_EQ(run({"template", "XLSX"}).out,
              asText(*FinderMenuKit::OfficeTemplates::document("xlsx")));

    const ToolRun unknown = run({"template", "pptx"});
    EXPECT_EQ(unknown.status, kExitRefused);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err, "finder-menu-kit: no template for pptx\n");

    // A wrong number of arguments is a usage error, unlike an unknown extension, which is a
    // refusal.
    EXPECT_EQ(run({"template"}).status, kExitUsage);
    EXPECT_EQ(run({"template", "docx", "xlsx"}).status, kExitUsage);
}

// The built program must pass the bytes through standard output unchanged.
TEST(TemplateCommand, ProgramWritesExactBytes) {
    const TemporaryDirectory folder;
    const std::string output = folder / "out.xlsx";
    // The single quotes keep the shell from splitting paths that contain spaces.
    const std::string command =
        std::string("'") + KV_TOOL_PATH + "' template xlsx > '" + output + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream file(output, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(file)), {});
    // Pins the size on its own, since the comparison below would still pass if the program and the
    // library changed together.
    EXPECT_EQ(written.size(), 2184u);
    EXPECT_EQ(written, asText(*FinderMenuKit::OfficeTemplates::document("xlsx")));

    // The shell empties the output file before the program starts, so a size of 0 afterwards shows
    // that the refused command wrote nothing to it.
    const std::string refused =
        std::string("'") + KV_TOOL_PATH + "' template doc > '" + output + "' 2>/dev/null";
    EXPECT_NE(std::system(refused.c_str()), 0);
    EXPECT_EQ(fs::file_size(output), 0u);
}

TEST(ExpandCommand, AsksTheFileSystemWhatIsADirectory) {
    const TemporaryDirectory folder;
    folder.write("a b.txt", "x");
    fs::create_directory(folder / "sub");
    fs::create_directory_symlink(folder / "sub", folder / "link");
    // With --passes-directory a standalone {file} becomes one argument per selection. The plain
    // file gives its folder, sub and link give themselves, and missing/x, which is not on disk,
    // gives its parent. An embedded {name} joins the names of those four directories with spaces
    // in a single argument, and the quotes typed around {dir} are kept and escaped in the JSON.
    const std::string& base = folder.path();
    const std::string leaf = fs::path(folder.path()).filename().string();

    const ToolRun files =
        run({"expand", "--selected", folder / "a b.txt", "--selected", folder / "sub", "--selected",
             folder / "link", "--selected", folder / "missing/x", "--passes-directory", "--",
             "{file}", "--names={name}", "\"{dir}\""});
    EXPECT_EQ(files.status, kExitOK) << files.err;
    EXPECT_EQ(files.out, "[\"" + base + "\",\"" + base + "/sub\",\"" + base + "/link\",\"" + base +
                             "/missing\",\"--names=" + leaf + " sub link missing\"," + "\"\\\"" +
                             base + "\\\"\"]\n");

    // With nothing selected, both {folder} and {file} fall back to the target.
    const ToolRun target = run({"expand", "--target", "/t", "--", "{folder}", "{file}", "x"});
    EXPECT_EQ(target.out, "[\"/t\",\"/t\",\"x\"]\n");
    EXPECT_EQ(run({"expand", "--"}).out, "[]\n");
    // With neither selection nor target, a standalone placeholder disappears as an argument, while
    // an embedded one leaves the text around it.
    EXPECT_EQ(run({"expand", "--", "{dir}", "--cwd={dir}"}).out, "[\"--cwd=\"]\n");
}

TEST(ExpandCommand, RefusesBadCommandLinesAndTextWithoutJSONForm) {
    EXPECT_EQ(run({"expand", "{file}"}).status, kExitUsage);
    EXPECT_EQ(run({"expand", "--selected"}).status, kExitUsage);
    EXPECT_EQ(run({"expand", "--bogus", "--", "x"}).status, kExitUsage);
    // The byte FF never occurs in UTF-8, so the argument has no JSON form.
    const ToolRun binary = run({"expand", "--", "\xFF"});
    EXPECT_EQ(binary.status, kExitRefused);
    EXPECT_EQ(binary.out, "");
}

TEST(NewNameCommand, CountsEveryEntryOfTheFolderIncludingDanglingLinks) {
    const TemporaryDirectory folder;
    folder.write("notes.md", "x");
    // The link's target does not exist. A lookup that followed links would take this name for free
    // and print "notes 2.md".
    fs::create_symlink(folder / "nowhere", folder / "notes 2.md");
    fs::create_directory(folder / "notes 3.md");

    // A file, a dangling link and a directory hold the first three names, so 4 is the first free
    // number. The space before ".md" does not reach the result.
    const ToolRun chosen =
        run({"new-name", "--base", "notes", "--ext", " .md", "--in", folder.path()});
    EXPECT_EQ(chosen.status, kExitOK) << chosen.err;
    EXPECT_EQ(chosen.out, "notes 4.md\n");
    // An empty extension adds no dot, and notes is free because only names ending in .md exist.
    // The options are also given in another order.
    EXPECT_EQ(run({"new-name", "--in", folder.path(), "--ext", "", "--base", "notes"}).out,
              "notes\n");

    EXPECT_EQ(run({"new-name", "--base", "a/b", "--ext", "txt", "--in", folder.path()}).status,
              kExitRefused);
    // Here --in names a file, which is refused; the two calls below lack an option or its value
    // and are usage errors.
    EXPECT_EQ(run({"new-name", "--base", "a", "--ext", "txt", "--in", folder / "notes.md"}).status,
              kExitRefused);
    EXPECT_EQ(run({"new-name", "--base", "a", "--ext", "txt"}).status, kExitUsage);
    EXPECT_EQ(run({"new-name", "--base", "a", "--ext"}).status, kExitUsage);
}

TEST(ProtectCommand, PrintsReasonAndMessageKeyOrAllowed) {
    struct Case {
        Args args;
        std::string out;
    };
    // A trailing slash on PATH or HOME makes no difference. Desktop itself is protected, but a
    // file inside it is not. In the last row "--" turns "--home" into the path to judge.
    const Case cases[] = {
        {{"protect", "/"}, "disk\t不能删除磁盘根目录。\n"},
        {{"protect", "/usr/"}, "systemDirectory\t不能删除系统目录。\n"},
        {{"protect", "/Users/alice/Desktop", "--home", "/Users/alice"},
         "homeDirectory\t不能删除个人文件夹，或其中的系统文件夹。\n"},
        {{"protect", "--home", "/Users/alice/", "/Users/alice"},
         "homeDirectory\t不能删除个人文件夹，或其中的系统文件夹。\n"},
        {{"protect", "/Users/alice/Desktop/a.txt", "--home", "/Users/alice"}, "allowed\n"},
        {{"protect", "--", "--home"}, "allowed\n"},
    };
    for (const auto& c : cases) {
        const ToolRun result = run(c.args);
        EXPECT_EQ(result.status, kExitOK) << c.args[1];
        EXPECT_EQ(result.out, c.out) << c.args[1];
    }
    EXPECT_EQ(run({"protect"}).status, kExitUsage);
    EXPECT_EQ(run({"protect", "/a", "/b"}).status, kExitUsage);
    EXPECT_EQ(run({"protect", "/a", "--home"}).status, kExitUsage);
}

TEST(ProtectCommand, HomeDefaultsToTheUsersHomeFolder) {
    const char* saved = std::getenv("HOME");
    // Copied before setenv, which may invalidate the pointer that getenv returned. Afterwards
    // saved is only compared with null, to tell an unset HOME from an empty one.
    const std::string previous = saved != nullptr ? saved : "";
    setenv("HOME", "/Users/somebody", 1);
    const ToolRun home = run({"protect", "/Users/somebody/Downloads/"});
    // The same folder name under another home is allowed, which shows that the match depends on
    // HOME.
    const ToolRun other = run({"protect", "/Users/other/Downloads"});
    if (saved != nullptr) {
        setenv("HOME", previous.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
    EXPECT_EQ(home.out, "homeDirectory\t不能删除个人文件夹，或其中的系统文件夹。\n");
    EXPECT_EQ(other.out, "allowed\n");
}

}  // namespace
}  // namespace FinderMenuKitTool
