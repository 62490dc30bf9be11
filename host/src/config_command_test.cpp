// SPDX-License-Identifier: MIT
#include "host/src/config_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "host/shared_state/linux_presets.h"
#include "host/shared_state/private_files.h"
#include "host/shared_state/shared_files.h"
#include "host/src/testing/file_facts.h"
#include "linux/testing/environment_override.h"
#include "menu_kit/config/config_file.h"
#include "menu_kit/testing/file_text.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneHost {
namespace {

using FinderMenuKit::Testing::readText;
using FinderMenuKit::Testing::TemporaryDirectory;
using FinderMenuKit::Testing::writeText;

// Runs config commands in-process against a temporary shared directory and checks the exit status,
// the printed text and the file as read back from disk. The fixture's run() builds a new context
// for each call, so what one command leaves for the next is on disk. The outcomes kept apart
// throughout are success, which saves and announces, a refusal of a well-formed command, and a
// usage error. The stub file manager reports no standard folders and one fixed home, which keeps
// the results independent of the machine's own folders.
class HomeOnly : public FinderMenuKit::FileManagerService {
  public:
    std::vector<std::string> locations(FinderMenuKit::StandardUserFolder) override { return {}; }
    bool fileExists(const std::string&) override { return false; }
    std::string displayName(const std::string& path) override { return path; }
    std::string homeDirectory() override { return "/home/tester"; }
};

class ConfigCommandTest : public ::testing::Test {
  protected:
    // Both streams are emptied first, so out and err hold the text of the latest command only and
    // must be checked before the next run. The announcement counter is not reset: it adds up over
    // the whole test.
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        ConfigCommandContext context{shared, fileManager, out, err, [this] { ++announced; }};
        return runConfigCommand(args, context);
    }
    // Parses the file again on each call, so a check sees what reached the disk and not a value
    // held in memory.
    FinderMenuKit::FinderMenuConfig saved() {
        return FinderMenuKit::ConfigFile::read(readText(configPathOf(shared)));
    }

    // Must stay above `shared`: members are initialized in declaration order, and the initializer
    // of `shared` uses this directory.
    TemporaryDirectory temp;
    std::string shared = sharedDirectoryOf(temp / "korvane");
    HomeOnly fileManager;
    std::ostringstream out;
    std::ostringstream err;
    int announced = 0;
};

TEST_F(ConfigCommandTest, EachChangeIsSavedAndAnnounced) {
    ASSERT_EQ(run({"enable", "directDelete"}), kExitOK);
    EXPECT_TRUE(FinderMenuKit::isEnabled(saved(), FinderMenuKit::FinderActionID::directDelete));
    EXPECT_EQ(saved().directories.size(), 1u);  // a new file starts from the reset configuration
    EXPECT_EQ(out.str(), "The action directDelete is on.\n");
    ASSERT_EQ(run({"disable", "copyPath"}), kExitOK);
    EXPECT_FALSE(FinderMenuKit::isEnabled(saved(), FinderMenuKit::FinderActionID::copyPath));
    EXPECT_EQ(out.str(), "The action copyPath is off.\n");
    // Two successful changes, two announcements; the reads through saved() add none.
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(Testing::modeOf(shared), 0700u);
}

TEST_F(ConfigCommandTest, AddsAndRemovesApplications) {
    // The placeholder {dir} is stored as typed and not replaced when the application is added, as
    // the check of the saved arguments shows.
    ASSERT_EQ(run({"add-app", "--preset", "Ghostty", "--path", "/usr/bin/ghostty", "--arg",
                   "--working-directory={dir}"}),
              kExitOK);
    ASSERT_EQ(run({"add-app", "--name", "Kate", "--bundle-id", "org.kde.kate", "--path",
                   "/usr/bin/kate", "--env", "QT_SCALE=2"}),
              kExitOK);
    EXPECT_EQ(out.str(), "Added the application “Kate” (/usr/bin/kate).\n");
    auto apps = saved().apps;
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].name, "Ghostty");
    EXPECT_TRUE(apps[0].passesDirectory);
    EXPECT_EQ(apps[0].arguments, (std::vector<std::string>{"--working-directory={dir}"}));
    // No --arg was given for Kate, so the arguments fall back to the single placeholder {file}.
    EXPECT_EQ(apps[1].arguments, (std::vector<std::string>{"{file}"}));
    // The --env text is split at the equals sign: QT_SCALE=2 becomes the key QT_SCALE with the
    // value 2.
    EXPECT_EQ(apps[1].environment, (std::map<std::string, std::string>{{"QT_SCALE", "2"}}));
    EXPECT_TRUE(apps[1].showsInMenu);

    ASSERT_EQ(run({"remove-app", "Ghostty"}), kExitOK);
    EXPECT_EQ(saved().apps.size(), 1u);
    // The name went with the first removal, so the same command is now refused; it is still well
    // formed, hence not a usage error.
    EXPECT_EQ(run({"remove-app", "Ghostty"}), kExitRefused);
}

TEST_F(ConfigCommandTest, AddsALinuxPresetByItsIdOrNameWithTheProgramOnPath) {
    const std::string bin = temp.makeDirectory("bin");
    const std::string kgx = temp.write("bin/kgx", "#!/bin/sh\n");
    ::chmod(kgx.c_str(), 0755);
    KorvaneLinux::Testing::EnvironmentOverride environment;
    // PATH holds this one folder, so kgx is found on any machine and konsole on none, which the
    // refusal further down depends on.
    environment.set("PATH", bin);

    ASSERT_EQ(run({"add-app", "--preset", "org.gnome.Console"}), kExitOK);
    // The preset's name matches in another letter case, and --name replaces only the name that is
    // saved.
    ASSERT_EQ(run({"add-app", "--preset", "gnome console", "--name", "Console"}), kExitOK);
    // kitty is not in the folder on PATH, so this succeeds through the explicit --path.
    ASSERT_EQ(run({"add-app", "--preset", "kitty", "--path", "/opt/kitty/bin/kitty"}), kExitOK);
    ASSERT_EQ(run({"add-app", "--preset", "Kate", "--path", "/usr/bin/kate"}), kExitOK);
    auto apps = saved().apps;
    ASSERT_EQ(apps.size(), 4u);
    EXPECT_EQ(apps[0].name, "GNOME Console");
    EXPECT_EQ(apps[0].bundleID, "org.gnome.Console");
    EXPECT_EQ(apps[0].path, kgx);
    EXPECT_EQ(apps[0].arguments, (std::vector<std::string>{"--working-directory={dir}"}));
    EXPECT_TRUE(apps[0].passesDirectory);
    EXPECT_EQ(apps[1].name, "Console");
    EXPECT_EQ(apps[2].path, "/opt/kitty/bin/kitty");
    EXPECT_EQ(apps[2].arguments, (std::vector<std::string>{"--directory", "{dir}"}));
    // This preset opens files, so its argument is {file} and the directory flag stays off, unlike
    // the terminals above.
    EXPECT_FALSE(apps[3].passesDirectory);
    EXPECT_EQ(apps[3].arguments, (std::vector<std::string>{"{file}"}));

    // Not installed, and no path given: nothing is added.
    EXPECT_EQ(run({"add-app", "--preset", "Konsole"}), kExitRefused);
    EXPECT_EQ(out.str(), "");
    // The search is case-sensitive: the message has to contain the lower-case program name, and
    // the preset's own spelling "Konsole" would not satisfy it.
    EXPECT_NE(err.str().find("konsole"), std::string::npos);
    EXPECT_EQ(saved().apps.size(), 4u);

    ASSERT_EQ(run({"presets"}), kExitOK);
    const std::string listed = out.str();
    // Presets are listed whether or not their program is found. Columns are separated by tabs,
    // starting with the id and the name and ending with the program's path.
    for (const LinuxAppPreset& preset : linuxPresets()) {
        EXPECT_NE(listed.find(preset.desktopID + "\t" + preset.name + "\t"), std::string::npos)
            << preset.name;
    }
    EXPECT_NE(listed.find("\t" + kgx + "\n"), std::string::npos);
    // A dash stands in the path column when the program is not on PATH.
    EXPECT_NE(listed.find("\tkonsole --workdir {dir}\t-\n"), std::string::npos);
}

TEST_F(ConfigCommandTest, AProgramPathOrADesktopEntryIsEnoughWithoutABundleID) {
    const std::string entry =
        temp.write("data/applications/org.example.Viewer.desktop",
                   "[Desktop Entry]\nType=Application\nName=Example Viewer\nExec=true %f\n");
    KorvaneLinux::Testing::EnvironmentOverride environment;
    // Desktop entries are looked up in the applications folder below this directory, so the id
    // org.example.Viewer leads to the entry written above.
    environment.set("XDG_DATA_HOME", temp / "data");

    ASSERT_EQ(run({"add-app", "--path", "/usr/bin/foot"}), kExitOK);
    // The test creates no such file, so the id can only come from the path: the last component
    // without its .desktop ending, org.example.Editor.
    ASSERT_EQ(run({"add-app", "--path", "/opt/apps/org.example.Editor.desktop", "--name", "Ed"}),
              kExitOK);
    ASSERT_EQ(run({"add-app", "--desktop-entry", "org.example.Viewer"}), kExitOK);
    auto apps = saved().apps;
    ASSERT_EQ(apps.size(), 3u);
    EXPECT_EQ(apps[0].name, "foot");
    EXPECT_EQ(apps[0].bundleID, "foot");
    EXPECT_EQ(apps[0].arguments, (std::vector<std::string>{"{file}"}));
    EXPECT_EQ(apps[1].name, "Ed");
    EXPECT_EQ(apps[1].bundleID, "org.example.Editor");
    EXPECT_EQ(apps[2].name, "Example Viewer");
    EXPECT_EQ(apps[2].bundleID, "org.example.Viewer");
    // The saved path is the entry file itself, not the program its Exec line names.
    EXPECT_EQ(apps[2].path, entry);
    EXPECT_EQ(run({"add-app", "--desktop-entry", "org.example.Missing"}), kExitRefused);
}

TEST_F(ConfigCommandTest, AddsAndRemovesDirectories) {
    // The trailing slash is dropped before saving, and the name defaults to the last component:
    // /srv/projects/ gives "projects" at /srv/projects.
    ASSERT_EQ(run({"add-dir", "/srv/projects/"}), kExitOK);
    ASSERT_EQ(run({"add-dir", "/srv/music", "--name", "音乐"}), kExitOK);
    auto directories = saved().directories;
    // One directory from the starting configuration plus the two added; the added ones follow it,
    // at indexes 1 and 2.
    ASSERT_EQ(directories.size(), 3u);
    EXPECT_EQ(directories[1].name, "projects");
    EXPECT_EQ(directories[1].path, "/srv/projects");
    EXPECT_EQ(directories[2].name, "音乐");
    ASSERT_EQ(run({"remove-dir", "音乐"}), kExitOK);
    EXPECT_EQ(saved().directories.size(), 2u);
}

TEST_F(ConfigCommandTest, ResetStartsOverAndShowPrintsTheFile) {
    ASSERT_EQ(run({"add-dir", "/srv"}), kExitOK);
    ASSERT_EQ(run({"reset"}), kExitOK);
    EXPECT_EQ(saved().directories.size(), 1u);
    ASSERT_EQ(run({"show"}), kExitOK);
    // Compares parsed configurations, so the printed text has to read back as the same settings;
    // its layout is not checked.
    EXPECT_EQ(FinderMenuKit::ConfigFile::read(out.str()), saved());
}

TEST_F(ConfigCommandTest, NeverRewritesAFileThatDoesNotRead) {
    // No command has run yet, so the directory has to be made here before the broken text can be
    // written into it.
    ASSERT_TRUE(PrivateFiles::ensurePrivateDirectory(shared).ok());
    writeText(configPathOf(shared), "[1, 2");
    // Even reset is refused, although it needs nothing from the old content, and show prints
    // nothing to out.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"enable", "openWith"},
                                                 {"reset"},
                                                 {"add-dir", "/srv"},
                                                 {"show"}}) {
        EXPECT_EQ(run(args), kExitRefused) << args[0];
        EXPECT_EQ(readText(configPathOf(shared)), "[1, 2") << args[0];
        EXPECT_EQ(out.str(), "") << args[0];
    }
    EXPECT_EQ(announced, 0);
}

// Whatever stands at the lock's place is named in one line, is neither opened through nor waited
// on, and is left for the host to clear; the file is not changed.
TEST_F(ConfigCommandTest, AnythingButAFileAtTheLocksPlaceIsNamedAndNothingIsChanged) {
    struct Case {
        const char* what;
        std::function<void(const std::string& lock)> make;
        const char* found;
    };
    // The links cover two ways of being followed by mistake: /dev/zero can be read without end,
    // and creating a file through the dangling link would make its target.
    const Case cases[] = {
        {"a FIFO", [](const auto& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); },
         "a named pipe (FIFO)"},
        {"an empty folder", [](const auto& lock) { ASSERT_EQ(::mkdir(lock.c_str(), 0700), 0); },
         "a folder"},
        {"a folder with a file",
         [](const auto& lock) {
             ASSERT_EQ(::mkdir(lock.c_str(), 0700), 0);
             writeText(lock + "/inside", "kept");
         },
         "a folder"},
        {"a link to /dev/zero",
         [](const auto& lock) { ASSERT_EQ(::symlink("/dev/zero", lock.c_str()), 0); },
         "a symbolic link"},
        {"a dangling link",
         [](const auto& lock) { ASSERT_EQ(::symlink("nowhere", lock.c_str()), 0); },
         "a symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case leaves its object at the lock's place, which would make the first
        // command of the next case fail, so each case starts from an empty place.
        std::filesystem::remove_all(temp / "korvane");
        ASSERT_EQ(run({"enable", "openWith"}), kExitOK);
        const std::string before = readText(configPathOf(shared));
        const std::string lock = lockPathOf(shared);
        ::unlink(lock.c_str());
        c.make(lock);

        EXPECT_EQ(run({"enable", "directDelete"}), kExitRefused);
        const std::string said = err.str();
        EXPECT_TRUE(
            said.starts_with("korvane-host: " + lock + " is " + c.found + ", not a lock file"))
            << said;
        // The only newline is the last character, so the message is exactly one line.
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
        EXPECT_EQ(readText(configPathOf(shared)), before);
        EXPECT_TRUE(Testing::exists(lock));
    }
    // Each case announces once, for its first enable; the refused second command adds nothing.
    EXPECT_EQ(announced, static_cast<int>(std::size(cases)));
}

TEST_F(ConfigCommandTest, RejectsBadUsageWithoutWriting) {
    // Action names are case-sensitive, so "openwith" is unknown. Ghostty without a path counts as
    // bad usage, whereas the Linux preset Konsole without an installed program is refused.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"enable", "openwith"},
        {"enable"},
        {"add-app", "--name", "X"},
        {"add-app", "--preset", "Ghostty"},
        {"add-app", "--preset"},
        {"add-app", "--name", "X", "--bundle-id", "x", "--path", "/x", "--env", "NOVALUE"},
        {"add-dir"},
        {"frobnicate"},
    };
    for (const auto& args : bad) {
        EXPECT_EQ(run(args), kExitUsage) << (args.empty() ? "(none)" : args[0]);
        EXPECT_EQ(out.str(), "") << (args.empty() ? "(none)" : args[0]);
    }
    // The options are complete here and only the preset is unknown, which gives a refusal instead
    // of a usage error.
    EXPECT_EQ(run({"add-app", "--preset", "No Such App", "--path", "/x"}), kExitRefused);
    // No file was there at the start, so this also shows that a rejected command does not create
    // one with default content.
    EXPECT_FALSE(Testing::exists(configPathOf(shared)));
    EXPECT_EQ(announced, 0);
}

}  // namespace
}  // namespace KorvaneHost
