// SPDX-License-Identifier: MIT
#include "menu_kit/config/common_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "menu_kit/config/linux_file_manager.h"
#include "menu_kit/config/testing/fake_file_manager.h"
#include "menu_kit/testing/file_text.h"
#include "menu_kit/testing/temporary_directory.h"

namespace FinderMenuKit {
namespace {

using Testing::FakeFileManager;
using Strings = std::vector<std::string>;

// "path symbol" per record, which shows order, paths and symbols at once.
Strings summary(const std::vector<CommonDirectory>& directories) {
    // Checks the standard directory list and the LinuxFileManager that can supply it. The table
    // test edits a FakeFileManager for each case and compares one line per record. The fixture
    // tests use a temporary directory as the home folder and replace the environment lookup, so
    // neither the user's HOME nor the user's own configuration affects them. The last tests use a
    // LinuxFileManager outside the fixture, for display names and for a missing HOME.
    Strings lines;
    for (const auto& d : directories) {
        lines.push_back(d.path + " " + d.symbol);
    }
    return lines;
}

// One row of the table: prepare edits the typical() fake before the list is built. It is a plain
// function pointer, so the lambdas in the table cannot capture.
struct StandardCase {
    const char* name;
    void (*prepare)(FakeFileManager&);
    Strings expected;
};

TEST(StandardDirectories, ListsWhatExistsInFixedOrderAndAlwaysTheHomeFolderLast) {
    const StandardCase cases[] = {
        {"all present",
         [](FakeFileManager&) {},
         {"/home/ada/Desktop menubar.dock.rectangle", "/home/ada/Documents doc.text",
          "/home/ada/Downloads arrow.down.circle", "/Applications square.grid.2x2",
          "/home/ada person.crop.square"}},
        {"no downloads folder on disk",
         [](FakeFileManager& f) { f.existing.erase("/home/ada/Downloads"); },
         {"/home/ada/Desktop menubar.dock.rectangle", "/home/ada/Documents doc.text",
          "/Applications square.grid.2x2", "/home/ada person.crop.square"}},
        {"downloads not reported by the platform",
         [](FakeFileManager& f) { f.folders.erase(StandardUserFolder::downloads); },
         {"/home/ada/Desktop menubar.dock.rectangle", "/home/ada/Documents doc.text",
          "/Applications square.grid.2x2", "/home/ada person.crop.square"}},
        {"nothing exists, not even the home folder",
         [](FakeFileManager& f) { f.existing.clear(); },
         {"/home/ada person.crop.square"}},
        {"only the first location counts, without its trailing separator",
         [](FakeFileManager& f) {
             // Existence is known for "/data/docs" without slashes, so the record appears only if
             // the path is trimmed before the check. "/Applications" drops out because the set of
             // existing paths is replaced as a whole.
             f.folders = {{StandardUserFolder::documents, {"/data/docs//", "/home/ada/Documents"}}};
             f.existing = {"/data/docs"};
             f.home = "/home/ada/";
         },
         {"/data/docs doc.text", "/home/ada person.crop.square"}},
        {"a first location that is missing is not replaced by the second",
         [](FakeFileManager& f) {
             // "/home/ada/Desktop" still exists in the fake here, so falling through to the second
             // location would show up as an extra line.
             f.folders = {{StandardUserFolder::desktop, {"/gone", "/home/ada/Desktop"}}};
         },
         {"/Applications square.grid.2x2", "/home/ada person.crop.square"}},
    };
    for (const StandardCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fake for each case keeps the edits of one from reaching the next.
        FakeFileManager files = FakeFileManager::typical();
        c.prepare(files);
        const auto directories = CommonDirectory::standardDirectories(files);
        EXPECT_EQ(summary(directories), c.expected);
        std::set<UUID> ids;
        for (const auto& d : directories) {
            // The fake's names contain the path it was asked about, which shows that the lookup
            // used the trimmed path.
            EXPECT_EQ(d.name, "name of " + d.path);
            ids.insert(d.id);
        }
        // A set drops duplicates, so equal sizes mean that no two records share an id.
        EXPECT_EQ(ids.size(), directories.size());
    }
}

// Gives each test a temporary home folder with an empty .config directory in it.
class LinuxFileManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_.makeDirectory(".config"); }

    // Without an argument XDG_CONFIG_HOME counts as unset, and variables other than the two named
    // here are unset as well. The lookup captures the fixture, so the manager must not outlive it.
    LinuxFileManager manager(std::optional<std::string> configHome = std::nullopt) {
        return LinuxFileManager([this, configHome](const char* name) -> std::optional<std::string> {
            if (std::string_view(name) == "HOME")
                return home_;
            if (std::string_view(name) == "XDG_CONFIG_HOME")
                return configHome;
            return std::nullopt;
        });
    }

    void writeUserDirs(const std::string& directory, const std::string& text) {
        Testing::writeText(directory + "/user-dirs.dirs", text);
    }

    Testing::TemporaryDirectory dir_;
    // Initialised from dir_, so it must stay declared after it.
    const std::string home_ = dir_.path();
};

TEST_F(LinuxFileManagerTest, WithoutUserDirectoriesFileTheEnglishNamesUnderHome) {
    auto files = manager();
    EXPECT_EQ(files.homeDirectory(), home_);
    EXPECT_EQ(files.locations(StandardUserFolder::desktop), Strings{home_ + "/Desktop"});
    EXPECT_EQ(files.locations(StandardUserFolder::documents), Strings{home_ + "/Documents"});
    EXPECT_EQ(files.locations(StandardUserFolder::downloads), Strings{home_ + "/Downloads"});
}

TEST_F(LinuxFileManagerTest, ReadsTheUserDirectoriesFileAsAShellWould) {
    // The later documents line wins over "/srv/docs/", and its \" becomes a plain quote. "$HOME/"
    // is the home folder itself, so downloads has no location at all. The music line has no effect
    // on the three folders asked about.
    writeUserDirs(home_ + "/.config",
                  "# written by the user-dirs tool\n"
                  "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                  "XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n"
                  "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente mit \\\"Quote\\\"\"\n"
                  "XDG_DOWNLOAD_DIR=\"$HOME/\"\n"
                  "XDG_MUSIC_DIR=\"$HOME/Musik\"\n");
    auto files = manager();
    EXPECT_EQ(files.locations(StandardUserFolder::desktop), Strings{home_ + "/Schreibtisch"});
    EXPECT_EQ(files.locations(StandardUserFolder::documents),
              Strings{home_ + "/Dokumente mit \"Quote\""});
    EXPECT_EQ(files.locations(StandardUserFolder::downloads), Strings{})
        << "a folder pointed at the home folder is switched off";
}

TEST_F(LinuxFileManagerTest, HonoursXdgConfigHomeAndIgnoresMalformedLines) {
    const std::string configHome = home_ + "/elsewhere";
    std::filesystem::create_directories(configHome);
    // The file lies in the directory XDG_CONFIG_HOME names and not in .config, so "/srv/desk" can
    // only come from there; that line also shows that spaces around the name and the equals sign
    // are accepted. "$HOMEWORK" is not "$HOME" followed by a path, and the downloads value lacks
    // its closing quote, so both folders fall back to the names under home.
    writeUserDirs(configHome,
                  "XDG_DESKTOP_DIR=relative/path\n"
                  "XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n"
                  "XDG_DOWNLOAD_DIR=\"/unterminated\n"
                  "  XDG_DESKTOP_DIR = \"/srv/desk\"\n");
    auto files = manager(configHome);
    EXPECT_EQ(files.locations(StandardUserFolder::desktop), Strings{"/srv/desk"});
    EXPECT_EQ(files.locations(StandardUserFolder::documents), Strings{home_ + "/Documents"});
    EXPECT_EQ(files.locations(StandardUserFolder::downloads), Strings{home_ + "/Downloads"});
}

TEST_F(LinuxFileManagerTest, StandardDirectoriesOnARealHomeFolder) {
    // Documents is not created, so it must be missing from the result although the manager reports
    // a location for it.
    std::filesystem::create_directories(home_ + "/Desktop");
    std::filesystem::create_directories(home_ + "/Downloads");
    auto files = manager();
    const auto directories = CommonDirectory::standardDirectories(files);
    Strings names;
    for (const auto& d : directories) {
        // Whether "/Applications" exists depends on the machine that runs the test, so it is left
        // out of the comparison.
        if (d.path != "/Applications")
            names.push_back(d.name + "=" + d.path);
    }
    const std::string homeName = std::filesystem::path(home_).filename();
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(names, (Strings{"Desktop=" + home_ + "/Desktop", "Downloads=" + home_ + "/Downloads",
                              homeName + "=" + home_}));
}

TEST(LinuxFileManager, DisplayNameIsTheLastPathComponent) {
    LinuxFileManager files;
    EXPECT_EQ(files.displayName("/home/ada/Desktop"), "Desktop");
    // A trailing slash does not count as an empty last component, while the root, which has no
    // component, is its own name.
    EXPECT_EQ(files.displayName("/home/ada/Desktop/"), "Desktop");
    EXPECT_EQ(files.displayName("/"), "/");
    EXPECT_TRUE(files.fileExists("/"));
    EXPECT_FALSE(files.fileExists("/no/such/path/kv"));
}

TEST(LinuxFileManager, HomeFallsBackToThePasswordDatabase) {
    // This lookup finds no variable, HOME included. The real answer depends on the account, so the
    // test checks just that it is an absolute path.
    LinuxFileManager files([](const char*) { return std::optional<std::string>(); });
    const std::string home = files.homeDirectory();
    EXPECT_FALSE(home.empty());
    EXPECT_EQ(home.front(), '/');
}

}  // namespace
}  // namespace FinderMenuKit
