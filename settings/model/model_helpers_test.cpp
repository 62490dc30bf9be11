// Templates, the command preview with its argument line, and program lookup.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "menu_kit/testing/temporary_directory.h"
#include "settings/model/command_preview.h"
#include "settings/model/program_check.h"
#include "settings/model/template_types.h"

namespace KorvaneSettings {
namespace {

using FinderMenuKit::Testing::TemporaryDirectory;

TEST(TemplateTypesTest, EachRegularFileBecomesATypeNamedAfterIt) {
    TemporaryDirectory folder;
    folder.write("Report.odt", "x");
    folder.write("archive.tar.gz", "x");
    folder.write("Makefile", "x");
    folder.write(".hidden.txt", "x");
    folder.makeDirectory("Sub.dir");
    const auto types = templateTypes(folder.path());
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types[0].name, "Makefile");
    EXPECT_EQ(types[0].fileExtension, "");
    EXPECT_EQ(types[1].name, "Report");
    EXPECT_EQ(types[1].fileExtension, "odt");
    EXPECT_EQ(types[1].baseName, "Report");
    EXPECT_EQ(types[1].templatePath, folder / "Report.odt");
    EXPECT_FALSE(types[1].builtin);
    EXPECT_TRUE(types[1].isEnabled);
    EXPECT_EQ(types[2].name, "archive.tar");
    EXPECT_EQ(types[2].fileExtension, "gz");
    EXPECT_NE(types[0].id, types[1].id);
    EXPECT_TRUE(templateTypes(folder / "missing").empty());
}

TEST(CommandPreviewTest, ShowsWhatAClickOnTheExampleFileStarts) {
    const PreviewExample example = exampleUnder("/home/ada");
    struct Case {
        std::vector<std::string> arguments;
        bool passesDirectory;
        std::string expected;
    } cases[] = {
        {{"{file}"}, false, "code /home/ada/Documents/报告.txt"},
        {{"{file}"}, true, "code /home/ada/Documents"},
        {{"--name={name}", "{dir}"}, false, "code --name=报告.txt /home/ada/Documents"},
        {{"--cwd", "{folder}"}, false, "code --cwd /home/ada/Documents"},
        {{"-e", "less {file}"}, false, "code -e 'less /home/ada/Documents/报告.txt'"},
        {{}, false, "code"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(previewCommand("code", c.arguments, c.passesDirectory, example), c.expected);
    }
    EXPECT_EQ(previewCommand("/opt/my app/run", {}, false, example), "'/opt/my app/run'");
}

TEST(CommandPreviewTest, TheArgumentLineSplitsLikeAShellAndJoinsBackUnchanged) {
    EXPECT_EQ(splitArguments("  -a  'two words' \"{file}\" b\\ c "),
              (std::vector<std::string>{"-a", "two words", "{file}", "b c"}));
    EXPECT_EQ(splitArguments("x ''"), (std::vector<std::string>{"x", ""}));
    EXPECT_EQ(splitArguments(""), std::vector<std::string>{});
    EXPECT_EQ(splitArguments("'open"), std::nullopt);
    const std::vector<std::string> arguments = {"--title", "it's {name}", "", "{dir}", "a\"b"};
    EXPECT_EQ(splitArguments(joinArguments(arguments)), arguments);
    EXPECT_EQ(joinArguments({"--cwd={folder}", "{file}"}), "--cwd={folder} {file}");
}

TEST(ProgramCheckTest, FindsExecutablesOnTheSearchPathAndByAbsolutePathOnly) {
    TemporaryDirectory folder;
    const std::string tool = folder.write("bin/tool", "#!/bin/sh\n");
    ASSERT_EQ(::chmod(tool.c_str(), 0755), 0);
    folder.write("bin/plain", "not executable");
    const std::string entry = folder.write("apps/term.desktop", "[Desktop Entry]\n");
    const std::string path = "relative:" + folder / "none" + ":" + folder / "bin";
    EXPECT_EQ(resolveProgram("tool", path), tool);
    EXPECT_EQ(resolveProgram(tool, ""), tool);
    EXPECT_EQ(resolveProgram("plain", path), std::nullopt);
    EXPECT_EQ(resolveProgram("bin/tool", path), std::nullopt);
    EXPECT_EQ(resolveProgram("", path), std::nullopt);
    EXPECT_TRUE(programExists(tool));
    EXPECT_TRUE(programExists(entry));
    EXPECT_FALSE(programExists(folder / "bin/plain"));
    EXPECT_FALSE(programExists(folder / "apps/none.desktop"));
    EXPECT_FALSE(programExists(folder / "bin"));
}

}  // namespace
}  // namespace KorvaneSettings
