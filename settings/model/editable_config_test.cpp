// SPDX-License-Identifier: MIT
#include "settings/model/editable_config.h"

#include <gtest/gtest.h>

#include <set>

#include "menu_kit/config/testing/fake_file_manager.h"

namespace KorvaneSettings {
namespace {

using FinderMenuKit::CommonDirectory;
using FinderMenuKit::ExternalApp;
using FinderMenuKit::FinderActionID;
using FinderMenuKit::FinderMenuConfig;
using Field = Refusal::Field;

// Checks the edits on configurations held in memory, looking at both the outcome returned and the
// lists afterwards. The helpers build records with fresh random ids and an editor whose program
// check knows two fixed paths, so results do not depend on what the machine has installed. An
// empty outcome means the edit was taken; otherwise the refusal names the field at fault and, in
// most checks, the exact message.
ExternalApp app(const std::string& name, const std::string& path = "/usr/bin/term") {
    ExternalApp result;
    result.id = FinderMenuKit::UUID::random();
    result.name = name;
    result.bundleID = "term";
    result.path = path;
    result.arguments = {"{file}"};
    return result;
}

// The id is new on each call, so two folders built here can share only a name or a path.
CommonDirectory directory(const std::string& name, const std::string& path) {
    return {FinderMenuKit::UUID::random(), name, path, "folder"};
}

EditableConfig editable(FinderMenuConfig config = FinderMenuConfig::defaultConfiguration()) {
    const std::set<std::string> programs = {"/usr/bin/term", "/usr/bin/edit"};
    // The set is captured by value because the check lives on inside the returned editor; a
    // reference would dangle once this function ends.
    return EditableConfig(std::move(config),
                          [programs](const std::string& path) { return programs.count(path) > 0; });
}

std::vector<std::string> names(const std::vector<ExternalApp>& apps) {
    std::vector<std::string> result;
    for (const auto& a : apps)
        result.push_back(a.name);
    return result;
}

TEST(EditableConfigTest, RefusesBadApplicationsInPlaceAndKeepsTheListAsItWas) {
    struct Case {
        ExternalApp app;
        Field field;
        std::string message;
    } cases[] = {
        {app(""), Field::name, "名称不能为空"},
        {app("   "), Field::name, "名称不能为空"},
        {app("Term"), Field::name, "已有同名的应用"},
        {app(" Term "), Field::name, "已有同名的应用"},
        {app("Other", ""), Field::program, "请填写要运行的程序"},
        {app("Other", "/usr/bin/nonesuch"), Field::program, "找不到这个程序"},
    };
    // Kept out of the table because only the field is checked for these two, not the message. One
    // variable name holds a space, the other is empty.
    ExternalApp badVariable = app("Other");
    badVariable.environment = {{"A B", "1"}};
    ExternalApp emptyVariable = app("Other");
    emptyVariable.environment = {{"", "1"}};
    auto config = editable();
    // The two duplicate cases need "Term" in the list already, one of them only after its spaces
    // are trimmed.
    ASSERT_EQ(config.addApp(app("Term")), std::nullopt);
    // Taken after the good application went in, so the comparison at the end shows that no refused
    // call left a trace.
    const FinderMenuConfig before = config.config();
    for (const auto& c : cases) {
        EXPECT_EQ(config.addApp(c.app), (Refusal{c.field, c.message})) << c.app.name;
    }
    for (const auto& bad : {badVariable, emptyVariable}) {
        // Stops the test if the record is taken; the next line dereferences the outcome and would
        // otherwise read an empty optional.
        ASSERT_TRUE(config.addApp(bad));
        EXPECT_EQ(config.addApp(bad)->field, Field::environment);
    }
    EXPECT_EQ(config.config(), before);
}

TEST(EditableConfigTest, AnApplicationMayKeepItsOwnNameWhenEditedButNotTakeAnother) {
    auto config = editable();
    ASSERT_FALSE(config.addApp(app("Term")));
    ASSERT_FALSE(config.addApp(app("Edit", "/usr/bin/edit")));
    // This is a copy, so the changes below reach the configuration only through `replaceApp`.
    ExternalApp edited = config.config().apps[0];
    edited.passesDirectory = true;
    // The name is still "Term", which passes because the record being replaced is left out of the
    // comparison.
    EXPECT_EQ(config.replaceApp(0, edited), std::nullopt);
    EXPECT_TRUE(config.config().apps[0].passesDirectory);
    edited.name = "Edit";
    EXPECT_EQ(config.replaceApp(0, edited), (Refusal{Field::name, "已有同名的应用"}));
    EXPECT_EQ(config.config().apps[0].name, "Term");
}

TEST(EditableConfigTest, MovesAnApplicationEitherWayAndIgnoresPositionsOutOfRange) {
    auto config = editable();
    // The default configuration holds no applications, so these four are the whole list at
    // positions 0 to 3.
    for (const char* name : {"A", "B", "C", "D"})
        ASSERT_FALSE(config.addApp(app(name)));
    EXPECT_TRUE(config.moveApp(0, 2));
    EXPECT_EQ(names(config.config().apps), (std::vector<std::string>{"B", "C", "A", "D"}));
    // Starts from B C A D, the result of the first move: D goes to the front and the other three
    // shift back by one.
    EXPECT_TRUE(config.moveApp(3, 0));
    EXPECT_EQ(names(config.config().apps), (std::vector<std::string>{"D", "B", "C", "A"}));
    EXPECT_FALSE(config.moveApp(1, 1));
    // Position 4 is one past the last record, so neither a move to it nor a removal there does
    // anything.
    EXPECT_FALSE(config.moveApp(1, 4));
    EXPECT_FALSE(config.removeApp(4));
    EXPECT_TRUE(config.removeApp(1));
    // Removing position 1 from D B C A takes out B.
    EXPECT_EQ(names(config.config().apps), (std::vector<std::string>{"D", "C", "A"}));
}

TEST(EditableConfigTest, FoldersAreRefusedTwiceByPathOrByNameAndRenamedOnlyToAFreeName) {
    auto config = editable();
    ASSERT_FALSE(config.addDirectory(directory("Work", "/home/ada/work")));
    ASSERT_FALSE(config.addDirectory(directory("Music", "/home/ada/music")));
    // The name is free here, so the refusal can come only from the path. The "Music" case further
    // down turns this round, with a new path and a taken name.
    EXPECT_EQ(config.addDirectory(directory("Other", "/home/ada/work")),
              (Refusal{Field::path, "这个文件夹已在列表中"}));
    EXPECT_EQ(config.addDirectory(directory("work", "/srv/work")), std::nullopt)
        << "names differ by letter case, as the menu shows them";
    EXPECT_EQ(config.addDirectory(directory("Music", "/srv/music")),
              (Refusal{Field::name, "已有同名的文件夹"}));
    EXPECT_EQ(config.addDirectory(directory("Rel", "relative")),
              (Refusal{Field::path, "请选择一个文件夹"}));
    // Trimming leaves an empty string, which is refused like a name that was never filled in.
    EXPECT_EQ(config.renameDirectory(0, " "), (Refusal{Field::name, "名称不能为空"}));
    EXPECT_EQ(config.renameDirectory(0, "Music"), (Refusal{Field::name, "已有同名的文件夹"}));
    EXPECT_EQ(config.renameDirectory(0, "  Projects "), std::nullopt);
    EXPECT_EQ(config.config().directories[0].name, "Projects");
    // The list is now Projects, Music, work, so moving position 1 to 0 puts Music first.
    EXPECT_TRUE(config.moveDirectory(1, 0));
    EXPECT_EQ(config.config().directories[0].name, "Music");
}

TEST(EditableConfigTest, ResettingTheFoldersKeepsTheRestAndResettingAllStartsOver) {
    auto files = FinderMenuKit::Testing::FakeFileManager::typical();
    auto config = editable();
    ASSERT_FALSE(config.addApp(app("Term")));
    config.setActionEnabled(FinderActionID::copyPath, false);
    ASSERT_FALSE(config.addDirectory(directory("Work", "/home/ada/work")));
    config.resetDirectories(files);
    // The five standard folders replace "Work" and are not added to it, or there would be six.
    EXPECT_EQ(config.config().directories.size(), 5u);
    EXPECT_EQ(config.config().directories.back().path, "/home/ada");
    EXPECT_EQ(config.config().apps.size(), 1u);
    // The application and the switch turned off earlier both outlast a reset of the folders alone.
    EXPECT_FALSE(FinderMenuKit::isEnabled(config.config(), FinderActionID::copyPath));

    config.resetToDefaults(files);
    EXPECT_TRUE(config.config().apps.empty());
    EXPECT_TRUE(FinderMenuKit::isEnabled(config.config(), FinderActionID::copyPath));
    // A full reset does not turn everything on: `copyPath` comes back while `directDelete` stays
    // off.
    EXPECT_FALSE(FinderMenuKit::isEnabled(config.config(), FinderActionID::directDelete));
    EXPECT_EQ(config.config().directories.size(), 5u);
}

TEST(EditableConfigTest, CustomFileTypesNeedAFreeNameAndAPlainExtension) {
    auto config = editable();
    FinderMenuKit::NewFileType type;
    type.id = FinderMenuKit::UUID::random();
    type.name = "文本文件";
    type.fileExtension = "txt";
    EXPECT_EQ(config.addNewFileType(type), (Refusal{Field::name, "已有同名的文件类型"}))
        << "the built-in text type is shown under that name";
    // With a free name, the extension is the only thing left to refuse.
    type.name = "Notes";
    // A leading dot, a slash and a space are each refused.
    for (const char* extension : {".txt", "a/b", "t t"}) {
        type.fileExtension = extension;
        EXPECT_EQ(config.addNewFileType(type)->field, Field::extension) << extension;
    }
    type.fileExtension = "";
    EXPECT_EQ(config.addNewFileType(type), std::nullopt) << "a file without extension";
    // New types go to the end of the list, so position 0 is one that the default configuration
    // brought along.
    EXPECT_TRUE(config.setNewFileTypeEnabled(0, false));
    EXPECT_FALSE(config.config().newFileTypes[0].isEnabled);
    // Five types from the default configuration and the one accepted; the four refused attempts
    // added nothing.
    EXPECT_EQ(config.config().newFileTypes.size(), 6u);
}

}  // namespace
}  // namespace KorvaneSettings
