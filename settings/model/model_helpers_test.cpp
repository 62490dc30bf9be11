// SPDX-License-Identifier: MIT
// Templates, the command preview with its argument line, and program lookup.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "menu_kit/config/common_directory.h"
#include "menu_kit/testing/temporary_directory.h"
#include "settings/model/command_preview.h"
#include "settings/model/places.h"
#include "settings/model/program_check.h"
#include "settings/model/template_types.h"

namespace KorvaneSettings {
namespace {

using FinderMenuKit::Testing::TemporaryDirectory;

// Tests the small helpers behind the settings window: turning template files into file types,
// previewing a command, splitting and joining its argument line, shortening paths and finding
// programs. Most are given their home folder, search path or environment as arguments, so the
// tests pass in made-up values instead of changing the process. Those that look at files work in a
// temporary folder; the others compare text alone, often from a table of cases.
TEST(TemplateTypesTest, EachRegularFileBecomesATypeNamedAfterIt) {
    TemporaryDirectory folder;
    folder.write("Report.odt", "x");
    folder.write("archive.tar.gz", "x");
    folder.write("Makefile", "x");
    folder.write(".hidden.txt", "x");
    folder.makeDirectory("Sub.dir");
    const auto types = templateTypes(folder.path());
    // Five entries were made; the hidden file and the folder are left out.
    ASSERT_EQ(types.size(), 3u);
    // The order is by character code, not by creation or by dictionary: capital M and R sort
    // before the small a of "archive.tar".
    EXPECT_EQ(types[0].name, "Makefile");
    EXPECT_EQ(types[0].fileExtension, "");
    EXPECT_EQ(types[1].name, "Report");
    EXPECT_EQ(types[1].fileExtension, "odt");
    EXPECT_EQ(types[1].baseName, "Report");
    EXPECT_EQ(types[1].templatePath, folder / "Report.odt");
    EXPECT_FALSE(types[1].builtin);
    EXPECT_TRUE(types[1].isEnabled);
    // Only the part after the last dot is the extension, so "archive.tar.gz" keeps ".tar" in its
    // name.
    EXPECT_EQ(types[2].name, "archive.tar");
    EXPECT_EQ(types[2].fileExtension, "gz");
    EXPECT_NE(types[0].id, types[1].id);
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(templateTypes(folder / "missing").empty());
}

TEST(CommandPreviewTest, ShowsWhatAClickOnTheExampleFileStarts) {
    const PreviewExample example = exampleUnder("/home/ada", "Report.txt");
    EXPECT_EQ(example.selectedFile, "/home/ada/Documents/Report.txt");
    // `passesDirectory` turns `{file}` into the folder that holds the file, so the same argument
    // shows as ~/Documents/Report.txt or as ~/Documents.
    struct Case {
        std::vector<std::string> arguments;
        bool passesDirectory;
        std::string expected;
    } cases[] = {
        {{"{file}"}, false, "code ~/Documents/Report.txt"},
        {{"{file}"}, true, "code ~/Documents"},
        {{"--name={name}", "{dir}"}, false, "code --name=Report.txt ~/Documents"},
        {{"--cwd", "{folder}"}, false, "code --cwd ~/Documents"},
        // Only a whole path is shortened; inside a longer argument it stays as the program gets it.
        {{"-e", "less {file}"}, false, "code -e 'less /home/ada/Documents/Report.txt'"},
        {{}, false, "code"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(previewCommand("code", c.arguments, c.passesDirectory, example), c.expected);
    }
    // The space forces quotes; without them the line would read as the program "/opt/my" with one
    // argument.
    EXPECT_EQ(previewCommand("/opt/my app/run", {}, false, example), "'/opt/my app/run'");
    EXPECT_EQ(previewArguments({"{file}"}, true, example), "~/Documents");
    EXPECT_EQ(previewArguments({}, false, example), "");

    // What follows "~/" is quoted as a shell needs it, so the line still reads back the same.
    const PreviewExample spaced = exampleUnder("/home/ada", "my report.txt");
    // The tilde stays outside the quotes because a shell does not expand a quoted one.
    EXPECT_EQ(previewCommand("/home/ada/bin/open", {"{file}"}, false, spaced),
              "~/bin/open ~/'Documents/my report.txt'");
    // Without a home folder to shorten, the paths are whole.
    PreviewExample whole = example;
    whole.home.clear();
    EXPECT_EQ(previewCommand("code", {"{file}"}, false, whole),
              "code /home/ada/Documents/Report.txt");
}

TEST(PlacesTest, PathsAreShownFromTheHomeFolderAndLongOnesShortened) {
    // `relative` only swaps the home folder for "~". `place` also cuts the middle of a long path,
    // keeping its first part and its last two: "/var/lib/one/two/three/file" becomes
    // "/var/…/three/file", while "~/a/b/c" is short enough to stay. The home folder may end in a
    // slash, and a home of "/" shortens nothing.
    struct Case {
        std::string path;
        std::string home;
        std::string relative;
        std::string place;
    } cases[] = {
        {"/home/ada/Documents", "/home/ada", "~/Documents", "~/Documents"},
        {"/home/ada", "/home/ada/", "~", "~"},
        // A neighbour whose name starts like the home folder is not inside it.
        {"/home/adam/x", "/home/ada", "/home/adam/x", "/home/adam/x"},
        {"/srv/a/b", "/", "/srv/a/b", "/srv/a/b"},
        {"/home/ada/Library/Containers/c/Data/Korvane/finder-menu.json", "/home/ada",
         "~/Library/Containers/c/Data/Korvane/finder-menu.json",
         "~/Library/…/Korvane/finder-menu.json"},
        {"/var/lib/one/two/three/file", "/home/ada", "/var/lib/one/two/three/file",
         "/var/…/three/file"},
        {"/home/ada/a/b/c", "/home/ada", "~/a/b/c", "~/a/b/c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(homeRelative(c.path, c.home), c.relative) << c.path;
        EXPECT_EQ(shortPlace(c.path, c.home), c.place) << c.path;
    }
}

// The window's resets list the home folder by a name a person reads, not by the login name.
TEST(PlacesTest, TheStandardFoldersNameTheHomeFolderByTheGivenName) {
    TemporaryDirectory home;
    home.makeDirectory("Documents");
    const auto environment = [&home](const char* name) -> std::optional<std::string> {
        // `name` is a plain character pointer, so it is wrapped to compare the text and not the
        // addresses.
        if (std::string_view(name) == "HOME")
            return home.path();
        // Points at a folder that is not there, so the settings of the machine running the test
        // cannot change the result.
        if (std::string_view(name) == "XDG_CONFIG_HOME")
            return home / "config";
        return std::nullopt;
    };
    SettingsFileManager files("Home", environment);
    const auto directories = FinderMenuKit::standardDirectories(files);
    // Only "Documents" was created, so the other standard folders drop out and the home folder
    // follows as the second entry.
    ASSERT_EQ(directories.size(), 2u);
    EXPECT_EQ(directories[0].name, "Documents");
    EXPECT_EQ(directories[1].path, home.path());
    EXPECT_EQ(directories[1].name, "Home");
    EXPECT_EQ(files.displayName(home.path() + "/"), "Home");
}

TEST(CommandPreviewTest, TheArgumentLineSplitsLikeAShellAndJoinsBackUnchanged) {
    // Runs of spaces separate arguments and add none of their own; single quotes, double quotes
    // and a backslash each keep a space inside one argument.
    EXPECT_EQ(splitArguments("  -a  'two words' \"{file}\" b\\ c "),
              (std::vector<std::string>{"-a", "two words", "{file}", "b c"}));
    // An empty pair of quotes is an argument of its own, so an empty value can be typed.
    EXPECT_EQ(splitArguments("x ''"), (std::vector<std::string>{"x", ""}));
    EXPECT_EQ(splitArguments(""), std::vector<std::string>{});
    // An unclosed quote gives no list at all, unlike the empty line above, which gives a list with
    // nothing in it.
    EXPECT_EQ(splitArguments("'open"), std::nullopt);
    // Chosen to be hard to quote: an apostrophe beside a space, an empty argument and a double
    // quote inside a word.
    const std::vector<std::string> arguments = {"--title", "it's {name}", "", "{dir}", "a\"b"};
    EXPECT_EQ(splitArguments(joinArguments(arguments)), arguments);
    // Braces alone do not bring quotes, so the variables stay readable in the line.
    EXPECT_EQ(joinArguments({"--cwd={folder}", "{file}"}), "--cwd={folder} {file}");
}

TEST(ProgramCheckTest, FindsExecutablesOnTheSearchPathAndByAbsolutePathOnly) {
    TemporaryDirectory folder;
    const std::string tool = folder.write("bin/tool", "#!/bin/sh\n");
    // The execute bit is what sets this file apart from "plain", which lies in the same folder and
    // is not found.
    ASSERT_EQ(::chmod(tool.c_str(), 0755), 0);
    folder.write("bin/plain", "not executable");
    const std::string entry = folder.write("apps/term.desktop", "[Desktop Entry]\n");
    // A relative entry and a missing folder stand first, so the lookup has to pass both before it
    // reaches "bin".
    const std::string path = "relative:" + folder / "none" + ":" + folder / "bin";
    EXPECT_EQ(resolveProgram("tool", path), tool);
    // An absolute path is found even with an empty search path.
    EXPECT_EQ(resolveProgram(tool, ""), tool);
    EXPECT_EQ(resolveProgram("plain", path), std::nullopt);
    EXPECT_EQ(resolveProgram("bin/tool", path), std::nullopt);
    EXPECT_EQ(resolveProgram("", path), std::nullopt);
    EXPECT_TRUE(programExists(tool));
    // A desktop entry counts as a program although no execute bit was set on it here.
    EXPECT_TRUE(programExists(entry));
    EXPECT_FALSE(programExists(folder / "bin/plain"));
    EXPECT_FALSE(programExists(folder / "apps/none.desktop"));
    // Folders usually carry execute bits too, so that permission alone must not be enough.
    EXPECT_FALSE(programExists(folder / "bin"));
}

}  // namespace
}  // namespace KorvaneSettings
