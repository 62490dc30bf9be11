// SPDX-License-Identifier: MIT
#include "host/src/action_performer.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <functional>
#include <thread>

#include "host/shared_state/private_files.h"
#include "host/shared_state/shared_files.h"
#include "host/src/testing/fake_desktop.h"
#include "host/src/testing/file_facts.h"
#include "host/src/testing/own_mount_namespace.h"
#include "host/src/testing/unprivileged_user.h"
#include "menu_kit/config/config_file.h"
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

// Shown by the tests that run their body through asUnprivilegedUser, when that call reports that
// the body did not run.
constexpr const char* kNoUnprivilegedUser = "the superuser cannot become an ordinary user here";

// Each test builds a click with payload(), hands it to performer, and then reads what the fake
// desktop recorded or looks at real files under the temporary directory. GoogleTest constructs a
// new fixture for each test, so launches, messages and files do not carry over from one test to
// the next. Within one test they add up, which is why later checks use back(), a fixed index or a
// running count.
class ActionPerformerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::mkdir(home.c_str(), 0755);
        ::mkdir(work.c_str(), 0755);
        // The directory is prepared before saveConfig writes into it below. A fatal failure in
        // SetUp keeps the test body from running against a half-built fixture.
        ASSERT_TRUE(PrivateFiles::ensurePrivateDirectory(shared).ok());

        // Becomes apps[0], started directly by its path. Its arguments cover a plain option, a
        // placeholder that stands alone and a placeholder inside a longer argument.
        FinderMenuKit::ExternalApp editor;
        editor.id = FinderMenuKit::UUID::random();
        editor.name = "Editor";
        editor.bundleID = "org.example.editor";
        editor.path = "/usr/bin/editor";
        editor.arguments = {"--new-window", "{file}", "--cwd={folder}"};
        editor.environment = {{"EDITOR_MODE", "quiet"}};
        editor.showsInMenu = true;
        // Becomes apps[1]. As a copy it keeps showsInMenu, which a click on it depends on, but it
        // needs an id of its own because clicks name their app by id. The .desktop path is what
        // sends it down the desktop entry route.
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
        // Every action switched on: the host carries out only what the menu could offer.
        for (auto id : FinderMenuKit::allActionIDs) {
            config.setEnabled(true, id);
        }
        // Members are initialised before SetUp runs, so performer was constructed while config
        // still held only the defaults. The records added above are in the file written here.
        ASSERT_TRUE(saveConfig(shared, config).ok());
    }

    FinderClickPayload payload(Action action, std::vector<std::string> paths,
                               std::optional<FinderMenuKit::UUID> itemID = std::nullopt) {
        // The target is the work folder unless a test replaces it afterwards. skipConfirmation
        // keeps its default, with which a delete asks first; tests that want no question set it
        // themselves.
        FinderClickPayload p;
        p.action = action;
        p.itemID = itemID;
        p.selectedPaths = std::move(paths);
        p.targetPath = work;
        return p;
    }

    // Declared first because home, work and shared are computed from it during member
    // initialisation. Members are destroyed in reverse order, so the directory outlives everything
    // that works in it.
    TemporaryDirectory temp;
    std::string home = temp / "home";
    std::string work = temp / "work";
    std::string shared = sharedDirectoryOf(temp / "korvane");
    FinderMenuKit::FinderMenuConfig config =
        FinderMenuKit::FinderMenuConfig::defaultConfiguration();
    FakeDesktop desktop;
    // Declared last: it is given the paths, the desktop and the configuration above, which must be
    // constructed before it and destroyed after it.
    ActionPerformer performer{{shared, home, noEnvironment}, desktop, config};
};

TEST_F(ActionPerformerTest, OpensWithTheAppsExpandedArgumentVectorAndEnvironment) {
    writeText(work + "/a b.txt", "");
    // The second path contains spaces, a semicolon and a tilde, which a shell would split or
    // expand. It has to arrive as one unchanged argument.
    performer.perform(payload(Action::openWithApp, {work + "/a b.txt", work + "/c; rm -rf ~"},
                              config.apps[0].id));
    ASSERT_EQ(desktop.launches.size(), 1u);
    const auto& launch = desktop.launches[0];
    EXPECT_FALSE(launch.viaDesktopEntry);
    // A {file} that stands alone yields one argument per selected path, while {folder} is replaced
    // inside its argument. With two paths, the three configured arguments become four, and the
    // program in front makes five.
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
    // The directory src is created above but main.c is not. The first case therefore rests on a
    // directory that is really there, and the second on the parent of a path that is not one.
    const Case cases[] = {
        {{work + "/src"}, work + "/src"},         // a selected folder
        {{work + "/src/main.c"}, work + "/src"},  // the folder of a selected file
        {{}, work},                               // the folder the menu was opened on
    };
    for (const Case& c : cases) {
        performer.perform(payload(Action::openWithApp, c.selection, config.apps[1].id));
        // The three clicks share one desktop, so the list of launches grows and the latest entry
        // belongs to the current case.
        EXPECT_EQ(desktop.launches.back().workingDirectory, c.folder) << c.folder;
    }
}

TEST_F(ActionPerformerTest, LaunchesADesktopEntryWithTheExpandedArgumentsAsFiles) {
    performer.perform(payload(Action::openWithApp, {work + "/x.txt"}, config.apps[1].id));
    ASSERT_EQ(desktop.launches.size(), 1u);
    // For a desktop entry the first element of argv is the path of the .desktop file, followed by
    // the expanded arguments.
    EXPECT_TRUE(desktop.launches[0].viaDesktopEntry);
    // x.txt does not exist, so it is no directory: {dir} is its folder.
    EXPECT_EQ(desktop.launches[0].argv, (std::vector<std::string>{config.apps[1].path, work}));
}

TEST_F(ActionPerformerTest, TellsTheUserWhenTheRecordIsGoneOrTheLaunchFails) {
    // The first three clicks fail before anything is launched: an app id that no record has, a new
    // file without an id, and a directory id that no record has.
    performer.perform(payload(Action::openWithApp, {}, FinderMenuKit::UUID::random()));
    performer.perform(payload(Action::newFile, {}, std::nullopt));
    performer.perform(payload(Action::openDirectory, {}, FinderMenuKit::UUID::random()));
    // Set only now, so that the fourth click, whose app does exist, is the one that fails at the
    // launch. Its message is therefore told[3].
    desktop.launchFailure = "no such program";
    performer.perform(payload(Action::openWithApp, {}, config.apps[0].id));
    ASSERT_EQ(desktop.told.size(), 4u);
    EXPECT_NE(desktop.told[3].find("no such program"), std::string::npos);
    EXPECT_EQ(desktop.toldTitles[3], "Could Not Open Here");
    // A successful launch logs a line with "started", so no such line may appear after these four
    // failures.
    for (const std::string& line : desktop.logged) {
        EXPECT_EQ(line.find("started"), std::string::npos) << line;
    }
}

TEST_F(ActionPerformerTest, ReadsTheConfigurationAgainForEachClick) {
    // A copy keeps the ids, so a click that carries config.apps[0].id finds the changed record.
    auto changed = config;
    changed.apps[0].path = "/opt/editor/bin/editor";
    ASSERT_TRUE(saveConfig(shared, changed).ok());
    performer.perform(payload(Action::openWithApp, {}, config.apps[0].id));
    ASSERT_EQ(desktop.launches.size(), 1u);
    EXPECT_EQ(desktop.launches[0].argv.front(), "/opt/editor/bin/editor");

    writeText(configPathOf(shared), "not json");  // the last good one stays
    performer.perform(payload(Action::openWithApp, {}, config.apps[0].id));
    ASSERT_EQ(desktop.launches.size(), 2u);
    EXPECT_EQ(desktop.launches[1].argv.front(), "/opt/editor/bin/editor");
}

TEST_F(ActionPerformerTest, AHundredClicksThatChangedNothingReadTheConfigurationNever) {
    // Past the clock tick of the file's last change, after which its stamp is to be trusted.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // This click takes up any read still due after SetUp saved the file. The counter is sampled
    // after it, so that only the hundred clicks below are measured.
    performer.perform(payload(Action::openWithApp, {}, config.apps[0].id));
    const auto before = configReadCount();
    for (int i = 0; i < 100; ++i)
        performer.perform(payload(Action::openWithApp, {}, config.apps[0].id));
    EXPECT_EQ(configReadCount() - before, 0u);
    // The hundred clicks of the loop and the one before it.
    EXPECT_EQ(desktop.launches.size(), 101u);

    // Rewritten in place with the same length: the change time alone tells.
    auto changed = config;
    // Only the case of the last letter differs from "/usr/bin/editor", so the written file has the
    // same number of bytes and its size gives no hint of the change.
    changed.apps[0].path = "/usr/bin/editoR";
    writeText(configPathOf(shared), FinderMenuKit::ConfigFile::write(changed));
    performer.perform(payload(Action::openWithApp, {}, config.apps[0].id));
    EXPECT_EQ(desktop.launches.back().argv.front(), "/usr/bin/editoR");
    // Still counted from the sample before the loop: 101 clicks since then, and a single read,
    // caused by the rewrite.
    EXPECT_EQ(configReadCount() - before, 1u);
}

// The extension builds its menu from the defaults meanwhile, whose records the host's last good
// configuration need not hold: the refusal gives the real reason, not a missing record.
TEST_F(ActionPerformerTest, ARefusalWhileTheConfigurationDoesNotReadSaysSoAndWhere) {
    writeText(configPathOf(shared), "not json");
    // Both ids are random, so no configuration holds them. The lookup would fail in any case, and
    // the check is on which reason the user is given.
    performer.perform(payload(Action::newFile, {}, FinderMenuKit::UUID::random()));
    performer.perform(payload(Action::openWithApp, {}, FinderMenuKit::UUID::random()));
    ASSERT_EQ(desktop.told.size(), 2u);
    for (const std::string& body : desktop.told) {
        // The message has to name the file that does not read and the program to repair it with.
        EXPECT_NE(body.find(configPathOf(shared)), std::string::npos) << body;
        EXPECT_NE(body.find("Korvane Settings"), std::string::npos) << body;
        EXPECT_EQ(body.find("no longer in the configuration"), std::string::npos) << body;
    }
    EXPECT_EQ(desktop.toldTitles[0], "No File Was Created");

    // Repaired: a record that is gone is said to be gone again.
    ASSERT_TRUE(saveConfig(shared, config).ok());
    performer.perform(payload(Action::newFile, {}, FinderMenuKit::UUID::random()));
    ASSERT_EQ(desktop.told.size(), 3u);
    // The first two messages came from the unreadable file, so index 2 is the one given after the
    // repair.
    EXPECT_EQ(desktop.told[2], "This file type is no longer in the configuration.");
}

TEST_F(ActionPerformerTest, CreatesTheNewFileInTheTargetFolder) {
    const auto& text = config.newFileTypes[0];
    performer.perform(payload(Action::newFile, {}, text.id));
    // The same click again finds Untitled.txt taken. The new file gets a number, starting at 2,
    // and the first one stays.
    performer.perform(payload(Action::newFile, {}, text.id));
    EXPECT_TRUE(exists(work + "/Untitled.txt"));
    EXPECT_TRUE(exists(work + "/Untitled 2.txt"));
    EXPECT_TRUE(desktop.told.empty());
}

TEST_F(ActionPerformerTest, ShowsTheCommonDirectoryOnlyWhenItIsAFolder) {
    performer.perform(payload(Action::openDirectory, {}, config.directories[0].id));
    EXPECT_EQ(desktop.shownFolders, (std::vector<std::string>{work}));
    // From here on the fake desktop reports that it cannot show a folder, and the performer has to
    // turn that into a message to the user.
    desktop.canShowFolders = false;
    performer.perform(payload(Action::openDirectory, {}, config.directories[0].id));
    EXPECT_EQ(desktop.told.size(), 1u);
}

TEST_F(ActionPerformerTest, ShowingHiddenItemsWithoutASettingTellsTheUser) {
    performer.perform(payload(Action::showHiddenItems, {}));
    EXPECT_TRUE(desktop.told.empty());
    // With the setting present the click above passed without a message; without it the same click
    // must not fail silently.
    desktop.hasHiddenSetting = false;
    performer.perform(payload(Action::showHiddenItems, {}));
    EXPECT_EQ(desktop.told.size(), 1u);
}

TEST_F(ActionPerformerTest, DeletesOnlyAfterConfirmationUnlessTheItemSkipsIt) {
    // The checks run inside the lambda, so a failed ASSERT leaves only the lambda. The return
    // value tells whether the body ran at all, not whether its checks passed.
    const bool ran = Testing::asUnprivilegedUser(temp.path(), [&] {
        writeText(work + "/a", "");
        auto request = payload(Action::del, {work + "/a"});

        // A question that cannot be put counts as a refusal: the file stays, and the user is told,
        // since no dialog appeared.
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
        // One question for each of the three clicks, whatever the answer was.
        EXPECT_EQ(desktop.questions.size(), 3u);

        writeText(work + "/b", "");
        auto direct = payload(Action::del, {work + "/b"});
        direct.skipConfirmation = true;
        // If a question were put after all, this answer would keep the file. That b goes and the
        // count stays at three shows that none was asked.
        desktop.answer = Desktop::Answer::cannotAsk;
        performer.perform(direct);
        EXPECT_FALSE(exists(work + "/b"));
        EXPECT_EQ(desktop.questions.size(), 3u);
    });
    if (!ran) {
        GTEST_SKIP() << kNoUnprivilegedUser;
    }
}

TEST_F(ActionPerformerTest, TheDeleteWaitsForTheAnswerToAQuestionThatNamesWhatGoes) {
    writeText(work + "/a", "");
    writeText(work + "/b", "");
    // The fake desktop now collects the answer callbacks in pending instead of calling them, so
    // perform() returns while its question is still open.
    desktop.holdAnswers = true;
    performer.perform(payload(Action::del, {work + "/a"}));
    performer.perform(payload(Action::del, {work + "/a", work + "/b"}));
    ASSERT_EQ(desktop.pending.size(), 2u);
    EXPECT_TRUE(exists(work + "/a"));  // nothing goes while the questions are open
    // A single item is quoted by its name, several are only counted.
    EXPECT_EQ(desktop.questions[0].title, "Delete “a” permanently?");
    EXPECT_EQ(desktop.questions[1].title, "Delete 2 items permanently?");
    EXPECT_EQ(desktop.questions[0].body, "This cannot be undone.");
    EXPECT_EQ(desktop.questions[0].cancelLabel, "Cancel");
    EXPECT_EQ(desktop.questions[0].confirmLabel, "Delete");

    // Answered in reverse order on purpose: each answer must act on the selection of its own
    // click. The "no" spares both files, and the later "yes" removes only a, although the other
    // question named a and b.
    desktop.pending[1](Desktop::Answer::no);
    EXPECT_TRUE(exists(work + "/a"));
    EXPECT_TRUE(exists(work + "/b"));
    desktop.pending[0](Desktop::Answer::yes);
    EXPECT_FALSE(exists(work + "/a"));
    EXPECT_TRUE(exists(work + "/b"));
    EXPECT_EQ(desktop.logged.back(), "Deleted 1 item.");
}

// Each click's dialogs stand over its own window, also when its question is answered after
// another click from another window was carried out.
TEST_F(ActionPerformerTest, TheDialogsOfAClickStandOverTheWindowItCameFrom) {
    using KorvaneLinux::ParentWindow;
    writeText(work + "/a", "");
    // Three kinds of origin: an X11 window, a window given as text, and, for the third click, none
    // at all.
    const auto first = ParentWindow::x11(0x3a00007);
    const auto second = ParentWindow::parse("wayland:handle-2");
    desktop.holdAnswers = true;
    performer.perform(payload(Action::del, {work + "/a"}), first);
    performer.perform(payload(Action::del, {work + "/a"}), second);
    performer.perform(payload(Action::del, {work + "/a"}));
    ASSERT_EQ(desktop.questions.size(), 3u);
    EXPECT_EQ(desktop.questions[0].parentWindow, first);
    EXPECT_EQ(desktop.questions[1].parentWindow, second);
    EXPECT_EQ(desktop.questions[2].parentWindow, std::nullopt);

    // By now the latest click is the one without a window. If the performer kept just one current
    // window, this message would appear over none instead of over the first.
    desktop.pending[0](Desktop::Answer::cannotAsk);
    // A refusal from the second window, placed between the two answers. The question in pending[1]
    // stays open, so the three messages come from the first click, this one and the third click.
    performer.perform(payload(Action::newFile, {}, FinderMenuKit::UUID::random()), second);
    desktop.pending[2](Desktop::Answer::cannotAsk);
    EXPECT_EQ(desktop.toldWindows,
              (std::vector<std::optional<ParentWindow>>{first, second, std::nullopt}));
    // Neither cannotAsk nor an unanswered question deletes anything.
    EXPECT_TRUE(exists(work + "/a"));
}

TEST_F(ActionPerformerTest, RefusesProtectedPathsWithTheirMessageAndDeletesTheRest) {
    const bool ran = Testing::asUnprivilegedUser(temp.path(), [&] {
        ::mkdir((home + "/Documents").c_str(), 0755);
        writeText(work + "/c", "");
        // Three of the four paths are refused, each with its own message in the order of the
        // selection, and c is deleted all the same. One refused item does not stop the others. The
        // slash after Documents must not hide which folder is meant. The ordinary user's
        // permissions limit what a wrongly accepted "/" could reach.
        auto request = payload(Action::del, {home, home + "/Documents/", "/", work + "/c"});
        request.skipConfirmation = true;
        performer.perform(request);
        EXPECT_TRUE(exists(home + "/Documents"));
        EXPECT_FALSE(exists(work + "/c"));
        ASSERT_EQ(desktop.told.size(), 3u);
        EXPECT_EQ(desktop.told[0],
                  "Not deleted: " + home +
                      ": Your home folder, and the system folders in it, cannot be "
                      "deleted.");
        // The third message belongs to "/", the third path of the selection.
        EXPECT_NE(desktop.told[2].find("root folder of a disk"), std::string::npos);
    });
    if (!ran) {
        GTEST_SKIP() << kNoUnprivilegedUser;
    }
}

TEST_F(ActionPerformerTest, RefusesAProtectedFolderReachedThroughALinkOrDots) {
    const bool ran = Testing::asUnprivilegedUser(temp.path(), [&] {
        ::mkdir((home + "/Desktop").c_str(), 0755);
        // The link points at the temporary directory, so work/up/home is the home folder under a
        // path that does not begin with home.
        ASSERT_EQ(::symlink(temp.path().c_str(), (work + "/up").c_str()), 0);
        auto request = payload(Action::del,
                               {work + "/up/home", work + "/../home/Desktop", home + "/./Desktop"});
        request.skipConfirmation = true;
        performer.perform(request);
        EXPECT_TRUE(exists(home + "/Desktop"));
        // None of the three paths is spelled like the folder it leads to: one goes through the
        // link, one through "..", one through ".". Each gets a refusal of its own.
        EXPECT_EQ(desktop.told.size(), 3u);
    });
    if (!ran) {
        GTEST_SKIP() << kNoUnprivilegedUser;
    }
}

TEST_F(ActionPerformerTest, RefusesAMountedVolumeAsTheRootOfADisk) {
    ::mkdir((work + "/USB").c_str(), 0755);
    // The body reports by number instead of by EXPECT: 0 for success, 1 and 2 for the failures
    // explained at the end, cannotMount when the machine does not allow the setup.
    const auto outcome = Testing::inOwnMountNamespace([&] {
        // Mounting needs privileges, so it comes before the change to an ordinary user below.
        if (::mount("tmpfs", (work + "/USB").c_str(), "tmpfs", 0, "size=1m") != 0) {
            return Testing::cannotMount;
        }
        // Written after the mount, so the file is on the volume itself and not in the directory
        // hidden beneath it.
        writeText(work + "/USB/photo.jpg", "precious");
        if (!Testing::becomeUnprivilegedUser(temp.path())) {
            return Testing::cannotMount;
        }
        // The same mount point without and with a trailing slash; both must be refused, which
        // makes two messages.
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
    // No value means the setup was not possible, which says nothing about the performer, so the
    // test is skipped rather than failed.
    if (!outcome) {
        GTEST_SKIP() << "this machine allows no mount namespace of the test's own, or no "
                        "ordinary user in it";
    }
    EXPECT_EQ(*outcome, 0) << "1: the volume was emptied; 2: not refused with the disk message";
}

TEST_F(ActionPerformerTest, HidesAndUnhidesTheSelection) {
    // Neither x nor y exists on disk: hiding works on the names alone, written one to a line into
    // the .hidden file of their folder.
    performer.perform(payload(Action::setHidden, {work + "/x", work + "/y"}));
    EXPECT_EQ(FinderMenuKit::Testing::readText(work + "/.hidden"), "x\ny\n");
    performer.perform(payload(Action::unhide, {work + "/x"}));
    EXPECT_EQ(FinderMenuKit::Testing::readText(work + "/.hidden"), "y\n");
    performer.perform(payload(Action::unhide, {work + "/y"}));
    // Once the last name is taken out, the file is removed rather than left empty.
    EXPECT_FALSE(exists(work + "/.hidden"));
}

TEST_F(ActionPerformerTest, ActsOnTheFirst1000ItemsOfATruncatedSelectionAndSaysSo) {
    std::vector<std::string> paths;
    // Gives item0 to item1000, one more than the limit. The first 1000 end with item999, so
    // item1000 is the one that must be missing from the list.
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

// Each of these was once carried out: a NUL ends the path the system calls see (the home folder
// itself, with the text checked being another), a relative path is taken from wherever the host
// runs. The whole click is refused, and nothing anywhere changes.
TEST_F(ActionPerformerTest, RefusesTheWholeClickWhenAPathIsNotOneItActsOn) {
    // Built by count, because a string made from the literal "\0" would end at the NUL and be
    // empty.
    const std::string nul(1, '\0');
    writeText(home + "/notes.txt", "precious");
    temp.write("work/victim/inside.txt", "precious");
    // The bytes ff and fe do not occur in valid UTF-8. The file really exists under this name, so
    // a wrong deletion would be noticed.
    writeText(work + "/\xff\xfe", "precious");
    ::mkdir((temp / "work/work").c_str(), 0755);
    // The body below runs from the work folder, where the relative path "work/victim" leads to
    // this file and not to work/victim.
    writeText(temp / "work/work/victim", "precious");
    struct Case {
        const char* what;
        Action action;
        std::vector<std::string> paths;
        std::optional<std::string> target;
    };
    // Where a path is cut at its NUL, what remains is something real: the home folder, work/victim
    // or the work folder itself. The second case also selects an ordinary path, to show that it is
    // not handled on its own.
    const std::vector<Case> cases = {
        {"the home folder, then a NUL", Action::del, {home + nul + "/x"}, work},
        {"a NUL that cuts a name short",
         Action::del,
         {work + "/x", work + "/victim" + nul + "-old"},
         work},
        {"a relative path", Action::del, {"work/victim"}, work},
        {"a path longer than the system takes",
         Action::del,
         {work + "/" + std::string(PATH_MAX, 'a')},
         work},
        {"a path that is no UTF-8", Action::del, {work + "/\xff\xfe"}, work},
        {"a new file in a target with a NUL", Action::newFile, {}, work + nul + "/../.."},
        {"a new file in a relative target", Action::newFile, {}, std::string("work")},
        {"hiding a path with a NUL", Action::setHidden, {work + "/victim" + nul + "x"}, work},
        {"opening a relative path", Action::openWithApp, {"victim"}, work},
    };
    const bool ran = Testing::asUnprivilegedUser(temp.path(), [&] {
        ASSERT_EQ(::chdir(work.c_str()), 0);  // where a relative path would land
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // One message is expected per case, so the list starts empty each time. The launches
            // are not cleared, as none may happen in any case.
            desktop.told.clear();
            auto request = payload(c.action, c.paths);
            // Replaces the work folder that payload() filled in.
            request.targetPath = c.target;
            request.skipConfirmation = true;
            // Actions that need a record get a valid one, so that a refusal can only be due to the
            // path and not to a missing record.
            request.itemID = c.action == Action::newFile ? config.newFileTypes[0].id
                             : c.action == Action::openWithApp
                                 ? config.apps[0].id
                                 : std::optional<FinderMenuKit::UUID>();
            performer.perform(request);
            EXPECT_EQ(FinderMenuKit::Testing::readText(home + "/notes.txt"), "precious");
            EXPECT_TRUE(exists(work + "/victim/inside.txt"));
            EXPECT_TRUE(exists(work + "/work/victim"));
            EXPECT_TRUE(exists(work + "/\xff\xfe"));
            EXPECT_FALSE(exists(work + "/Untitled.txt"));
            // The hiding case would leave this file behind if it were carried out.
            EXPECT_FALSE(exists(work + "/.hidden"));
            EXPECT_TRUE(desktop.launches.empty());
            ASSERT_EQ(desktop.told.size(), 1u);
            // The wording matters: it tells the user that the whole click was dropped, not just
            // one item.
            EXPECT_NE(desktop.told[0].find("so nothing was done"), std::string::npos)
                << desktop.told[0];
        }
    });
    if (!ran) {
        GTEST_SKIP() << kNoUnprivilegedUser;
    }
}

// The menu offers no item for an action the configuration switched off, so a click for one did
// not come from the menu.
TEST_F(ActionPerformerTest, RefusesWhatTheConfigurationSwitchedOff) {
    writeText(work + "/victim", "precious");
    using FinderMenuKit::FinderActionID;
    struct Case {
        const char* what;
        // Switches off one thing in a copy of the configuration, which is then saved for the click
        // to read.
        std::function<void(FinderMenuKit::FinderMenuConfig&)> change;
        Action action;
        std::optional<FinderMenuKit::UUID> itemID;
    };
    // Covers the switches at each level: the whole menu, a single action, and a single record such
    // as one file type or one app. The ids come from the fixture and remain in the changed copy,
    // so the records are still found and only the switch stands in the way.
    const std::vector<Case> cases = {
        {"direct delete off", [](auto& c) { c.setEnabled(false, FinderActionID::directDelete); },
         Action::del, std::nullopt},
        {"the whole menu off", [](auto& c) { c.isEnabled = false; }, Action::del, std::nullopt},
        {"hiding off", [](auto& c) { c.setEnabled(false, FinderActionID::toggleHidden); },
         Action::setHidden, std::nullopt},
        {"new files off", [](auto& c) { c.setEnabled(false, FinderActionID::newFile); },
         Action::newFile, config.newFileTypes[0].id},
        {"the file type off", [](auto& c) { c.newFileTypes[0].isEnabled = false; }, Action::newFile,
         config.newFileTypes[0].id},
        {"open with off", [](auto& c) { c.setEnabled(false, FinderActionID::openWith); },
         Action::openWithApp, config.apps[0].id},
        {"the app shown nowhere", [](auto& c) { c.apps[0].showsInMenu = false; },
         Action::openWithApp, config.apps[0].id},
        {"common folders off",
         [](auto& c) { c.setEnabled(false, FinderActionID::commonDirectories); },
         Action::openDirectory, config.directories[0].id},
    };
    const bool ran = Testing::asUnprivilegedUser(temp.path(), [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            desktop.told.clear();
            // Copied from the untouched fixture each time, so that what one case switches off is
            // on again in the next.
            auto changed = config;
            c.change(changed);
            ASSERT_TRUE(saveConfig(shared, changed).ok());
            auto request = payload(c.action, {work + "/victim"}, c.itemID);
            // Without a question in between, a delete that was wrongly let through would take the
            // file at once.
            request.skipConfirmation = true;
            performer.perform(request);
            EXPECT_TRUE(exists(work + "/victim"));
            EXPECT_FALSE(exists(work + "/.hidden"));
            EXPECT_FALSE(exists(work + "/Untitled.txt"));
            EXPECT_TRUE(desktop.launches.empty());
            EXPECT_TRUE(desktop.shownFolders.empty());
            ASSERT_EQ(desktop.told.size(), 1u);
            // Tells this refusal apart from the one for a record that is gone.
            EXPECT_NE(desktop.told[0].find("switched off"), std::string::npos) << desktop.told[0];
        }
    });
    if (!ran) {
        GTEST_SKIP() << kNoUnprivilegedUser;
    }
}

// HOME names the home folder through a link: the real folder, and what is in it, are the home.
TEST_F(ActionPerformerTest, RefusesTheHomeFolderReachedByTheRealPathOfALinkedHome) {
    for (const char* folder : {"Documents", ".ssh", ".local/share", "Projects"}) {
        temp.makeDirectory(std::string("home/") + folder);
    }
    ASSERT_EQ(::symlink(home.c_str(), (temp / "home-link").c_str()), 0);
    const bool ran = Testing::asUnprivilegedUser(temp.path(), [&] {
        // A second performer whose home is the link. It reports to the same fake desktop and reads
        // the same shared directory as the fixture's own.
        ActionPerformer linked({shared, temp / "home-link", noEnvironment}, desktop, config);
        // All five paths use the real location, so comparing them as text with the home given
        // above would match none of them.
        auto request = payload(Action::del, {home, home + "/Documents", home + "/.ssh",
                                             home + "/.local/share", home + "/Projects"});
        request.skipConfirmation = true;
        linked.perform(request);
        for (const char* folder : {"Documents", ".ssh", ".local/share"}) {
            EXPECT_TRUE(exists(home + "/" + folder)) << folder;
        }
        EXPECT_FALSE(exists(home + "/Projects")) << "an ordinary folder of the home goes";
        // The home itself and the three protected folders in it; Projects was deleted without a
        // message.
        ASSERT_EQ(desktop.told.size(), 4u);
        for (const auto& told : desktop.told) {
            EXPECT_NE(told.find("Your home folder"), std::string::npos) << told;
        }
    });
    if (!ran) {
        GTEST_SKIP() << kNoUnprivilegedUser;
    }
}

// A home outside /home, such as /srv/users/alice: deleting /srv/users would take it along.
TEST_F(ActionPerformerTest, RefusesTheFoldersAboveAHomeOutsideHome) {
    const std::string alice = temp.makeDirectory("srv/users/alice");
    writeText(alice + "/notes.txt", "precious");
    temp.makeDirectory("srv/users/bob");
    const bool ran = Testing::asUnprivilegedUser(temp.path(), [&] {
        // The fixture's performer has another home, so this one is given alice's.
        ActionPerformer performerOfAlice({shared, alice, noEnvironment}, desktop, config);
        // The first four paths all contain alice's home, at different heights and once with a
        // trailing slash, and give four refusals. The last is a sibling of it and is deleted.
        auto request = payload(Action::del, {temp / "srv/users", temp / "srv/users/", temp / "srv",
                                             temp.path(), temp / "srv/users/bob"});
        request.skipConfirmation = true;
        performerOfAlice.perform(request);
        EXPECT_EQ(FinderMenuKit::Testing::readText(alice + "/notes.txt"), "precious");
        EXPECT_FALSE(exists(temp / "srv/users/bob")) << "another user's folder is no ancestor";
        ASSERT_EQ(desktop.told.size(), 4u);
        for (const auto& told : desktop.told) {
            EXPECT_NE(told.find("Your home folder"), std::string::npos) << told;
        }
    });
    if (!ran) {
        GTEST_SKIP() << kNoUnprivilegedUser;
    }
}

// While the question is open, someone with write access to a shared folder above the item swaps
// it for a link, so that the path now leads to the home folder. The answer comes first; the
// item is checked on what is opened after it.
TEST_F(ActionPerformerTest, ALinkSwappedInWhileTheQuestionIsOpenIsRefused) {
    writeText(home + "/notes.txt", "precious");
    // Before the swap the path leads to this harmless folder, so nothing about the click is
    // suspicious when the question is put.
    temp.write("shared/dir/home/decoy.txt", "bait");
    const bool ran = Testing::asUnprivilegedUser(temp.path(), [&] {
        desktop.answer = Desktop::Answer::yes;
        // Runs while the question is open. The real folder moves aside to shared/old and a link to
        // the temporary directory takes its name, so shared/dir/home now leads to the home folder
        // although the text of the path is the same.
        desktop.whileAsking = [&] {
            ASSERT_EQ(std::rename((temp / "shared/dir").c_str(), (temp / "shared/old").c_str()), 0);
            ASSERT_EQ(::symlink(temp.path().c_str(), (temp / "shared/dir").c_str()), 0);
        };
        performer.perform(payload(Action::del, {temp / "shared/dir/home"}));
        // The question was put and answered with yes, so the refusal comes from the check after
        // the answer and not from one before it.
        EXPECT_EQ(desktop.questions.size(), 1u);
        EXPECT_EQ(FinderMenuKit::Testing::readText(home + "/notes.txt"), "precious");
        ASSERT_EQ(desktop.told.size(), 1u);
        EXPECT_NE(desktop.told[0].find("Your home folder"), std::string::npos) << desktop.told[0];
    });
    if (!ran) {
        GTEST_SKIP() << kNoUnprivilegedUser;
    }
}

}  // namespace
}  // namespace KorvaneHost
