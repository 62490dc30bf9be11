// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "menu_kit/config/config_file.h"
#include "tools/finder-menu-kit/testing/tool_run.h"
#include "tools/finder-menu-kit/tool_support.h"

namespace FinderMenuKitTool {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Tests the config, presets and plan commands by the status they end with and what they print. The
// tests pass arguments and standard input to run and look at the result it gives back; the last
// one instead starts the built program through a shell. Expected menus come from the files under
// examples, so a change to those, to the preset table or to the default configuration also changes
// what the assertions here must say.
const std::string kExamples = std::string(KV_SOURCE_DIR) + "/examples/";
// Has to stay below kExamples: strings at namespace scope are initialized from top to bottom
// within a file, and this one reads the other.
const std::string kExampleConfig = kExamples + "finder-menu.json";

using Testing::run;
using Testing::ToolRun;

// value() throws when the file cannot be read, so a missing example fails the test instead of
// comparing against empty text.
std::string fileText(const std::string& path) {
    return readFile(path).value();
}

// errorMentions need only occur somewhere in the error text, so a case does not fix the full
// wording.
struct ExitCase {
    Args args;
    std::string input;
    int status;
    std::string errorMentions;
};

TEST(ConfigCommands, RefusedInputAndUsageErrors) {
    // The unreadable files differ in kind: a missing path, a directory, and /dev/zero, which has
    // no end. The oversized input is one byte past kMaxInputBytes. The last case closes its 100000
    // brackets properly, so it is valid JSON and is refused for its depth alone.
    const ExitCase cases[] = {
        {{"config", "read"}, "[]", kExitRefused, "not an object"},
        {{"config", "read"}, "{\"isEnabled\": tru", kExitRefused, "not JSON"},
        {{"config", "read", "/no/such/file.json"}, "", kExitRefused, "cannot read"},
        {{"config", "read", KV_SOURCE_DIR}, "", kExitRefused, "cannot read"},
        {{"config", "read", "/dev/zero"}, "", kExitRefused, "cannot read"},
        {{"config", "read"},
         std::string(kMaxInputBytes + 1, ' '),
         kExitRefused,
         "standard input is too large"},
        {{"config", "read", "a", "b"}, "", kExitUsage, "usage:"},
        {{"config"}, "", kExitUsage, "usage:"},
        {{"config", "write"}, "", kExitUsage, "unknown config subcommand"},
        {{"config", "default", "x"}, "", kExitUsage, "usage:"},
        {{"config", "enable"}, "{}", kExitUsage, "usage:"},
        {{"config", "enable", "OpenWith"},
         "{}",
         kExitUsage,
         "copyPath, copyFileName, toggleHidden, openWith, newFile, commonDirectories, "
         "directDelete"},
        {{"config", "disable", "copyPath"}, "not json", kExitRefused, "standard input"},
        {{"presets", "x"}, "", kExitUsage, "usage:"},
        {{"plan"}, "{}", kExitUsage, "--config"},
        {{"plan", "--config"}, "{}", kExitUsage, "usage:"},
        {{"plan", "--config", kExampleConfig, "extra"}, "{}", kExitUsage, "extra"},
        {{"plan", "--config", "/no/such/file.json"}, "{}", kExitRefused, "cannot read"},
        {{"plan", "--config", KV_SOURCE_DIR}, "{}", kExitRefused, "cannot read"},
        {{"plan", "--config", kExampleConfig}, "[]", kExitRefused, "object"},
        {{"plan", "--config", kExampleConfig}, "{", kExitRefused, "not JSON"},
        {{"plan", "--config", kExampleConfig},
         R"({"surface": "desktop"})",
         kExitRefused,
         "surface"},
        {{"plan", "--config", kExampleConfig},
         R"({"hostIsRunning": 1})",
         kExitRefused,
         "hostIsRunning"},
        {{"plan", "--config", kExampleConfig},
         R"({"selectedPaths": ["/a", 2]})",
         kExitRefused,
         "selectedPaths"},
        {{"plan", "--config", kExampleConfig},
         R"({"targetPath": ["/a"]})",
         kExitRefused,
         "targetPath"},
        {{"plan", "--config", kExampleConfig},
         std::string(100000, '[') + std::string(100000, ']'),
         kExitRefused,
         "nested"},
    };
    for (const ExitCase& c : cases) {
        std::string line;
        for (const auto& a : c.args)
            line += a + " ";
        SCOPED_TRACE(line);
        const ToolRun result = run(c.args, c.input);
        EXPECT_EQ(result.status, c.status);
        // A failing command must leave standard output empty, so a script cannot take part of a
        // result for a document.
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.errorMentions), std::string::npos) << result.err;
        // rfind from position 0 can match at the start alone, so the message has to begin with the
        // program name.
        EXPECT_EQ(result.err.rfind("finder-menu-kit: ", 0), 0u) << result.err;
        // Usage errors are left out of the count because the usage text follows their message.
        if (c.status == kExitRefused) {
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        }
    }
}

TEST(ConfigCommands, EveryCommandHasHelp) {
    for (const Args& args : {Args{"config", "--help"}, Args{"config", "read", "-h"},
                             Args{"presets", "--help"}, Args{"plan", "--help"}}) {
        const ToolRun result = run(args);
        EXPECT_EQ(result.status, kExitOK) << args[0];
        EXPECT_EQ(result.out.rfind("usage: finder-menu-kit " + args[0], 0), 0u) << result.out;
    }
}

TEST(ConfigCommands, ReadPrintsTheDocumentAsTheWriterWritesIt) {
    const ToolRun fromFile = run({"config", "read", kExampleConfig});
    ASSERT_EQ(fromFile.status, kExitOK) << fromFile.err;
    // Compared after parsing, since the example file may be laid out differently from the writer's
    // output.
    EXPECT_EQ(FinderMenuKit::ConfigFile::read(fromFile.out),
              FinderMenuKit::ConfigFile::read(fileText(kExampleConfig)));
    const ToolRun fromInput = run({"config", "read"}, fileText(kExampleConfig));
    EXPECT_EQ(fromInput.out, fromFile.out) << "ids and everything else are kept";
    // Printed output fed back in must come out unchanged, here with standard input named as -.
    EXPECT_EQ(run({"config", "read", "-"}, fromFile.out).out, fromFile.out);

    // isEnabled holds a number, not a boolean, so it falls back to true; the unknown key is
    // dropped, and the missing newFileTypes is filled with five entries.
    const ToolRun forgiving = run({"config", "read"}, R"({"isEnabled": 0, "unknown": 1})");
    ASSERT_EQ(forgiving.status, kExitOK);
    const ordered_json printed = ordered_json::parse(forgiving.out);
    EXPECT_EQ(printed["isEnabled"], true);
    EXPECT_FALSE(printed.contains("unknown"));
    EXPECT_EQ(printed["newFileTypes"].size(), 5u);
}

TEST(ConfigCommands, DefaultResetEnableAndDisable) {
    const ToolRun defaults = run({"config", "default"});
    ASSERT_EQ(defaults.status, kExitOK);
    const json config = json::parse(defaults.out);
    EXPECT_EQ(config["disabledActions"],
              json::array({"openWith", "commonDirectories", "directDelete"}));
    EXPECT_EQ(config["directories"], json::array());

    const ToolRun reset = run({"config", "reset"});
    ASSERT_EQ(reset.status, kExitOK);
    const json resetConfig = json::parse(reset.out);
    // The directories depend on the machine, so the test asks for at least one and looks at the
    // last. ASSERT ends the test before back() can be called on an empty array.
    ASSERT_FALSE(resetConfig["directories"].empty());
    EXPECT_EQ(resetConfig["directories"].back()["symbol"], "person.crop.square");

    // The output of one command is the input of the next. From openWith, commonDirectories,
    // directDelete, enabling openWith removes the first, and disabling copyPath adds it at the
    // end, which gives the order expected below.
    const ToolRun enabled = run({"config", "enable", "openWith"}, defaults.out);
    ASSERT_EQ(enabled.status, kExitOK) << enabled.err;
    const ToolRun disabled = run({"config", "disable", "copyPath"}, enabled.out);
    ASSERT_EQ(disabled.status, kExitOK) << disabled.err;
    const json changed = json::parse(disabled.out);
    EXPECT_EQ(changed["disabledActions"],
              json::array({"commonDirectories", "directDelete", "copyPath"}));
    EXPECT_EQ(changed["newFileTypes"], config["newFileTypes"]) << "nothing else changes";
}

TEST(ConfigCommands, PresetsAreTheTableAsObjects) {
    const ToolRun result = run({"presets"});
    ASSERT_EQ(result.status, kExitOK);
    const ordered_json presets = ordered_json::parse(result.out);
    // Adding a preset changes this count, and inserting one ahead of Ghostty moves it from index
    // 3.
    ASSERT_EQ(presets.size(), 24u);
    EXPECT_EQ(presets[3], ordered_json::parse(R"({"name": "Ghostty",
        "bundleID": "com.mitchellh.ghostty", "passesDirectory": true})"));
    for (const auto& preset : presets) {
        EXPECT_EQ(preset.size(), 3u);
    }
}

TEST(PlanCommand, PlansTheExampleMenu) {
    const ToolRun result =
        run({"plan", "--config", kExampleConfig}, fileText(kExamples + "context-items.json"));
    ASSERT_EQ(result.status, kExitOK) << result.err;
    // ordered_json keeps the sections in printed order; plain json would sort them by key and put
    // directories first.
    const ordered_json plan = ordered_json::parse(result.out);
    std::vector<std::string> sections;
    for (const auto& item : plan.items())
        sections.push_back(item.key());
    EXPECT_EQ(sections, (std::vector<std::string>{"items", "openWith", "newFile", "directories",
                                                  "trailing"}));

    EXPECT_EQ(plan["items"], ordered_json::parse(R"([
        {"command": "copyPaths", "title": {"key": "拷贝路径"}, "skipConfirmation": false},
        {"command": "copyFileNames", "title": {"key": "拷贝文件名"}, "skipConfirmation": false},
        {"separator": true},
        {"command": "send", "action": "unhide",
         "title": {"key": "取消隐藏%lld 个项目", "count": 2}, "skipConfirmation": false}])"));
    EXPECT_EQ(plan["openWith"][0], ordered_json::parse(R"({"command": "send",
        "action": "openWithApp", "itemID": "5C1D3F0A-7B2E-4C59-9E41-0D6A8B3F2C17",
        "title": {"key": "终端"}, "skipConfirmation": false})"));
    EXPECT_EQ(plan["newFile"].size(), 5u) << "the disabled JSON type is left out";
    EXPECT_EQ(plan["directories"].size(), 2u);
    EXPECT_EQ(plan["trailing"], ordered_json::parse(R"([{"command": "send", "action": "delete",
        "title": {"key": "直接删除…"}, "skipConfirmation": false}])"));
}

TEST(PlanCommand, MissingContextFieldsTakeTheirDefaults) {
    // With no fields given, hostIsRunning is false and nothing is selected, and the plan comes
    // down to one launchHost entry.
    const ToolRun result = run({"plan", "--config", kExampleConfig}, "{}");
    ASSERT_EQ(result.status, kExitOK) << result.err;
    EXPECT_EQ(ordered_json::parse(result.out), ordered_json::parse(R"({"items": [],
        "openWith": [], "newFile": [], "directories": [], "trailing": [{"command": "launchHost",
        "title": {"key": "启动Korvane"}, "skipConfirmation": false}]})"));
}

TEST(PlanCommand, KeepsTheFirstThousandSelectedPathsAsTheExtensionDoes) {
    json context = {{"hostIsRunning", true}, {"selectedPaths", json::array()}};
    // i runs from 0 to 1000, which makes 1001 paths, one more than is kept, so the count in the
    // title must be 1000.
    for (int i = 0; i < 1001; ++i)
        context["selectedPaths"].push_back("/f" + std::to_string(i));
    const ToolRun result = run({"plan", "--config", kExampleConfig}, context.dump());
    ASSERT_EQ(result.status, kExitOK) << result.err;
    EXPECT_EQ(json::parse(result.out)["items"][3]["title"]["count"], 1000);
}

TEST(PlanCommand, TheBuiltToolRunsTheMainJob) {
    const std::string command = std::string("'") + KV_TOOL_PATH + "' plan --config '" +
                                kExampleConfig + "' < '" + kExamples + "context-toolbar.json'";
    // popen runs the command through a shell, which is what makes the < redirection of the context
    // work.
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    // fread gives 0 at the end of the output, and that ends the loop.
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    // pclose waits for the program and gives its wait status, which is 0 when it exited with
    // kExitOK.
    EXPECT_EQ(pclose(pipe), 0);
    const json plan = json::parse(out);
    ASSERT_EQ(plan["openWith"].size(), 1u) << "the editor is not on the toolbar";
    EXPECT_EQ(plan["trailing"][0]["title"]["key"], "直接删除（不确认）");
    EXPECT_EQ(plan["trailing"][0]["skipConfirmation"], true);
}

}  // namespace
}  // namespace FinderMenuKitTool
