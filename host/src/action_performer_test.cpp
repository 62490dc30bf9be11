#include "host/src/action_performer.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include "host/src/private_files.h"
#include "host/src/shared_files.h"
#include "host/src/testing/fake_desktop.h"
#include "host/src/testing/file_facts.h"
#include "host/src/testing/own_mount_namespace.h"
#include "menu_kit/testing/file_text.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneHost {
namespace {

using FinderMenuKit::FinderClickPayload;
using Action = FinderClickPayload::Action;
using FinderMenuKit::Testing::TemporaryDirectory;
using FinderMenuKit::Testing::writeText;
using Testing::exists;
using Testing::FakeDesktop;

class ActionPerformerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::mkdir(home.c_str(), 0755);
        ::mkdir(work.c_str(), 0755);
        ASSERT_EQ(PrivateFiles::ensurePrivateDirectory(shared), std::nullopt);

        FinderMenuKit::ExternalApp editor;
        editor.id = FinderMenuKit::UUID::random();
        editor.name = "Editor";
        editor.bundleID = "org.example.editor";
        editor.path = "/usr/bin/editor";
        editor.arguments = {"--new-window", "{file}", "--cwd={folder}"};
        editor.environment = {{"EDITOR_MODE", "quiet"}};
        FinderMenuKit::ExternalApp terminal = editor;
        terminal.id = FinderMenuKit::UUID::random();
        terminal.name = "Terminal";
        terminal.path = "/usr/share/applications/org.example.Terminal.desktop";
        terminal.arguments = {"{dir}"};
        terminal.environment.clear();
        config.apps = {editor, terminal};
        FinderMenuKit::CommonDirectory projects{FinderMenuKit::UUID::random(), "Projects", work,
                                                "folder"};
        config.directories = {projects};
        ASSERT_EQ(saveConfig(shared, config), std::nullopt);
    }

    FinderClickPayload payload(Action action, std::vector<std::string> paths,
                               std::optional<FinderMenuKit::UUID> itemID = std::nullopt) {
        FinderClickPayload p;
        p.action = action;
        p.itemID = itemID;
        p.selectedPaths = std::move(paths);
        p.targetPath = work;
        return p;
    }

    TemporaryDirectory temp;
    std::string home = temp / "home";
    std::string work = temp / "work";
    std::string shared = sharedDirectoryOf(temp / "korvane");
    FinderMenuKit::FinderMenuConfig config =
        FinderMenuKit::FinderMenuConfig::defaultConfiguration();
    FakeDesktop desktop;
    ActionPerformer performer{{shared, home}, desktop, config};
};

TEST_F(ActionPerformerTest, OpensWithTheAppsExpandedArgumentVectorAndEnvironment) {
    writeText(work + "/a b.txt", "");
    performer.perform(payload(Action::openWithApp, {work + "/a b.txt", work + "/c; rm -rf ~"},
                              config.apps[0].id));
    ASSERT_EQ(desktop.launches.size(), 1u);
    const auto& launch = desktop.launches[0];
    EXPECT_FALSE(launch.viaDesktopEntry);
    EXPECT_EQ(launch.argv,
              (std::vector<std::string>{"/usr/bin/editor", "--new-window", work + "/a b.txt",
                                        work + "/c; rm -rf ~", "--cwd=" + work}));
    EXPECT_EQ(launch.environment, (Environment{{"EDITOR_MODE", "quiet"}}));
    EXPECT_EQ(launch.workingDirectory, work);
    EXPECT_TRUE(desktop.told.empty());
    EXPECT_NE(desktop.logged.back().find("started Editor"), std::string::npos);
}

TEST_F(ActionPerformerTest, StartsTheAppInTheChosenFolder) {
    ::mkdir((work + "/src").c_str(), 0755);
    struct Case {
        std::vector<std::string> selection;
        std::string folder;
    };
    const Case cases[] = {
        {{work + "/src"}, work + "/src"},         // a selected folder
        {{work + "/src/main.c"}, work + "/src"},  // the folder of a selected file
        {{}, work},                               // the folder the menu was opened on
    };
    for (const Case& c : cases) {
        performer.perform(payload(Action::openWithApp, c.selection, config.apps[1].id));
        EXPECT_EQ(desktop.launches.back().workingDirectory, c.folder) << c.folder;
    }
}

TEST_F(ActionPerformerTest, LaunchesADesktopEntryWithTheExpandedArgumentsAsFiles) {
    performer.perform(payload(Action::openWithApp, {work + "/x.txt"}, config.apps[1].id));
    ASSERT_EQ(desktop.launches.size(), 1u);
    EXPECT_TRUE(desktop.launches[0].viaDesktopEntry);
    // x.txt does not exist, so it is no directory: {dir} is its folder.
    EXPECT_EQ(desktop.launches[0].argv, (std::vector<std::string>{config.apps[1].path, work}));
}

TEST_F(ActionPerformerTest, TellsTheUserWhenTheRecordIsGoneOrTheLaunchFails) {
    performer.perform(payload(Action::openWithApp, {}, FinderMenuKit::UUID::random()));
    performer.perform(payload(Action::newFile, {}, std::nullopt));
    performer.perform(payload(Action::openDirectory, {}, FinderMenuKit::UUID::random()));
    desktop.launchFailure = "no such program";
    performer.perform(payload(Action::openWithApp, {}, config.apps[0].id));
    ASSERT_EQ(desktop.told.size(), 4u);
    EXPECT_NE(desktop.told[3].find("no such program"), std::string::npos);
    EXPECT_EQ(desktop.toldTitles[3], "Could Not Open Here");
    for (const std::string& line : desktop.logged) {
        EXPECT_EQ(line.find("started"), std::string::npos) << line;
    }
}

TEST_F(ActionPerformerTest, ReadsTheConfigurationAgainForEachClick) {
    auto changed = config;
    changed.apps[0].path = "/opt/editor/bin/editor";
    ASSERT_EQ(saveConfig(shared, changed), std::nullopt);
    performer.perform(payload(Action::openWithApp, {}, config.apps[0].id));
    ASSERT_EQ(desktop.launches.size(), 1u);
    EXPECT_EQ(desktop.launches[0].argv.front(), "/opt/editor/bin/editor");

    writeText(configPathOf(shared), "not json");  // the last good one stays
    performer.perform(payload(Action::openWithApp, {}, config.apps[0].id));
    ASSERT_EQ(desktop.launches.size(), 2u);
    EXPECT_EQ(desktop.launches[1].argv.front(), "/opt/editor/bin/editor");
}

TEST_F(ActionPerformerTest, CreatesTheNewFileInTheTargetFolder) {
    const auto& text = config.newFileTypes[0];
    performer.perform(payload(Action::newFile, {}, text.id));
    performer.perform(payload(Action::newFile, {}, text.id));
    EXPECT_TRUE(exists(work + "/Untitled.txt"));
    EXPECT_TRUE(exists(work + "/Untitled 2.txt"));
    EXPECT_TRUE(desktop.told.empty());
}

TEST_F(ActionPerformerTest, ShowsTheCommonDirectoryOnlyWhenItIsAFolder) {
    performer.perform(payload(Action::openDirectory, {}, config.directories[0].id));
    EXPECT_EQ(desktop.shownFolders, (std::vector<std::string>{work}));
    desktop.canShowFolders = false;
    performer.perform(payload(Action::openDirectory, {}, config.directories[0].id));
    EXPECT_EQ(desktop.told.size(), 1u);
}

TEST_F(ActionPerformerTest, ShowingHiddenItemsWithoutASettingTellsTheUser) {
    performer.perform(payload(Action::showHiddenItems, {}));
    EXPECT_TRUE(desktop.told.empty());
    desktop.hasHiddenSetting = false;
    performer.perform(payload(Action::showHiddenItems, {}));
    EXPECT_EQ(desktop.told.size(), 1u);
}

TEST_F(ActionPerformerTest, DeletesOnlyAfterConfirmationUnlessTheItemSkipsIt) {
    writeText(work + "/a", "");
    auto request = payload(Action::del, {work + "/a"});

    desktop.answer = Desktop::Answer::cannotAsk;
    performer.perform(request);
    EXPECT_TRUE(exists(work + "/a"));
    ASSERT_EQ(desktop.told.size(), 1u);

    desktop.answer = Desktop::Answer::no;
    performer.perform(request);
    EXPECT_TRUE(exists(work + "/a"));

    desktop.answer = Desktop::Answer::yes;
    performer.perform(request);
    EXPECT_FALSE(exists(work + "/a"));
    EXPECT_EQ(desktop.questions.size(), 3u);

    writeText(work + "/b", "");
    auto direct = payload(Action::del, {work + "/b"});
    direct.skipConfirmation = true;
    desktop.answer = Desktop::Answer::cannotAsk;
    performer.perform(direct);
    EXPECT_FALSE(exists(work + "/b"));
    EXPECT_EQ(desktop.questions.size(), 3u);
}

TEST_F(ActionPerformerTest, TheDeleteWaitsForTheAnswerToAQuestionThatNamesWhatGoes) {
    writeText(work + "/a", "");
    writeText(work + "/b", "");
    desktop.holdAnswers = true;
    performer.perform(payload(Action::del, {work + "/a"}));
    performer.perform(payload(Action::del, {work + "/a", work + "/b"}));
    ASSERT_EQ(desktop.pending.size(), 2u);
    EXPECT_TRUE(exists(work + "/a"));  // nothing goes while the questions are open
    EXPECT_EQ(desktop.questions[0].title, "Delete “a” permanently?");
    EXPECT_EQ(desktop.questions[1].title, "Delete 2 items permanently?");
    EXPECT_EQ(desktop.questions[0].body, "This cannot be undone.");
    EXPECT_EQ(desktop.questions[0].cancelLabel, "Cancel");
    EXPECT_EQ(desktop.questions[0].confirmLabel, "Delete");

    desktop.pending[1](Desktop::Answer::no);
    EXPECT_TRUE(exists(work + "/a"));
    EXPECT_TRUE(exists(work + "/b"));
    desktop.pending[0](Desktop::Answer::yes);
    EXPECT_FALSE(exists(work + "/a"));
    EXPECT_TRUE(exists(work + "/b"));
    EXPECT_EQ(desktop.logged.back(), "Deleted 1 item.");
}

TEST_F(ActionPerformerTest, RefusesProtectedPathsWithTheirMessageAndDeletesTheRest) {
    ::mkdir((home + "/Documents").c_str(), 0755);
    writeText(work + "/c", "");
    auto request = payload(Action::del, {home, home + "/Documents/", "/", work + "/c"});
    request.skipConfirmation = true;
    performer.perform(request);
    EXPECT_TRUE(exists(home + "/Documents"));
    EXPECT_FALSE(exists(work + "/c"));
    ASSERT_EQ(desktop.told.size(), 3u);
    EXPECT_EQ(desktop.told[0], "Not deleted: " + home +
                                   ": Your home folder, and the system folders in it, cannot be "
                                   "deleted.");
    EXPECT_NE(desktop.told[2].find("root folder of a disk"), std::string::npos);
}

TEST_F(ActionPerformerTest, RefusesAProtectedFolderReachedThroughALinkOrDots) {
    ::mkdir((home + "/Desktop").c_str(), 0755);
    ASSERT_EQ(::symlink(temp.path().c_str(), (work + "/up").c_str()), 0);
    auto request =
        payload(Action::del, {work + "/up/home", work + "/../home/Desktop", home + "/./Desktop"});
    request.skipConfirmation = true;
    performer.perform(request);
    EXPECT_TRUE(exists(home + "/Desktop"));
    EXPECT_EQ(desktop.told.size(), 3u);
}

TEST_F(ActionPerformerTest, RefusesAMountedVolumeAsTheRootOfADisk) {
    ::mkdir((work + "/USB").c_str(), 0755);
    const auto outcome = Testing::inOwnMountNamespace([&] {
        if (::mount("tmpfs", (work + "/USB").c_str(), "tmpfs", 0, "size=1m") != 0) {
            return Testing::cannotMount;
        }
        writeText(work + "/USB/photo.jpg", "precious");
        auto request = payload(Action::del, {work + "/USB", work + "/USB/"});
        request.skipConfirmation = true;
        performer.perform(request);
        if (!exists(work + "/USB/photo.jpg")) {
            return 1;
        }
        if (desktop.told.size() != 2 ||
            desktop.told[0].find("root folder of a disk") == std::string::npos) {
            return 2;
        }
        return 0;
    });
    if (!outcome) {
        GTEST_SKIP() << "this machine allows no mount namespace of the test's own";
    }
    EXPECT_EQ(*outcome, 0) << "1: the volume was emptied; 2: not refused with the disk message";
}

TEST_F(ActionPerformerTest, HidesAndUnhidesTheSelection) {
    performer.perform(payload(Action::setHidden, {work + "/x", work + "/y"}));
    EXPECT_EQ(FinderMenuKit::Testing::readText(work + "/.hidden"), "x\ny\n");
    performer.perform(payload(Action::unhide, {work + "/x"}));
    EXPECT_EQ(FinderMenuKit::Testing::readText(work + "/.hidden"), "y\n");
    performer.perform(payload(Action::unhide, {work + "/y"}));
    EXPECT_FALSE(exists(work + "/.hidden"));
}

TEST_F(ActionPerformerTest, ActsOnTheFirst1000ItemsOfATruncatedSelectionAndSaysSo) {
    std::vector<std::string> paths;
    for (int i = 0; i < 1001; ++i) {
        paths.push_back(work + "/item" + std::to_string(i));
    }
    auto request = payload(Action::setHidden, paths);
    performer.perform(request);
    std::string list = FinderMenuKit::Testing::readText(work + "/.hidden");
    EXPECT_NE(list.find("item999\n"), std::string::npos);
    EXPECT_EQ(list.find("item1000\n"), std::string::npos);
    ASSERT_EQ(desktop.told.size(), 1u);
    EXPECT_NE(desktop.told[0].find("1000"), std::string::npos);
}

}  // namespace
}  // namespace KorvaneHost
