#include "host/src/config_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "host/src/private_files.h"
#include "host/src/shared_files.h"
#include "host/src/testing/file_facts.h"
#include "menu_kit/config/config_file.h"
#include "menu_kit/testing/file_text.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneHost {
namespace {

using FinderMenuKit::Testing::readText;
using FinderMenuKit::Testing::TemporaryDirectory;
using FinderMenuKit::Testing::writeText;

class HomeOnly : public FinderMenuKit::FileManagerService {
  public:
    std::vector<std::string> locations(FinderMenuKit::StandardUserFolder) override { return {}; }
    bool fileExists(const std::string&) override { return false; }
    std::string displayName(const std::string& path) override { return path; }
    std::string homeDirectory() override { return "/home/tester"; }
};

class ConfigCommandTest : public ::testing::Test {
  protected:
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        ConfigCommandContext context{shared, fileManager, out, err, [this] { ++announced; }};
        return runConfigCommand(args, context);
    }
    FinderMenuKit::FinderMenuConfig saved() {
        return FinderMenuKit::ConfigFile::read(readText(configPathOf(shared)));
    }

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
    ASSERT_EQ(run({"disable", "copyPath"}), kExitOK);
    EXPECT_FALSE(FinderMenuKit::isEnabled(saved(), FinderMenuKit::FinderActionID::copyPath));
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(Testing::modeOf(shared), 0700u);
}

TEST_F(ConfigCommandTest, AddsAndRemovesApplications) {
    ASSERT_EQ(run({"add-app", "--preset", "Ghostty", "--path", "/usr/bin/ghostty", "--arg",
                   "--working-directory={dir}"}),
              kExitOK);
    ASSERT_EQ(run({"add-app", "--name", "Kate", "--bundle-id", "org.kde.kate", "--path",
                   "/usr/bin/kate", "--env", "QT_SCALE=2"}),
              kExitOK);
    auto apps = saved().apps;
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].name, "Ghostty");
    EXPECT_TRUE(apps[0].passesDirectory);
    EXPECT_EQ(apps[0].arguments, (std::vector<std::string>{"--working-directory={dir}"}));
    EXPECT_EQ(apps[1].arguments, (std::vector<std::string>{"{file}"}));
    EXPECT_EQ(apps[1].environment, (std::map<std::string, std::string>{{"QT_SCALE", "2"}}));
    EXPECT_TRUE(apps[1].showsInMenu);

    ASSERT_EQ(run({"remove-app", "Ghostty"}), kExitOK);
    EXPECT_EQ(saved().apps.size(), 1u);
    EXPECT_EQ(run({"remove-app", "Ghostty"}), kExitRefused);
}

TEST_F(ConfigCommandTest, AddsAndRemovesDirectories) {
    ASSERT_EQ(run({"add-dir", "/srv/projects/"}), kExitOK);
    ASSERT_EQ(run({"add-dir", "/srv/music", "--name", "音乐"}), kExitOK);
    auto directories = saved().directories;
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
    EXPECT_EQ(FinderMenuKit::ConfigFile::read(out.str()), saved());
}

TEST_F(ConfigCommandTest, NeverRewritesAFileThatDoesNotRead) {
    ASSERT_EQ(PrivateFiles::ensurePrivateDirectory(shared), std::nullopt);
    writeText(configPathOf(shared), "[1, 2");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"enable", "openWith"},
                                                 {"reset"},
                                                 {"add-dir", "/srv"},
                                                 {"show"}}) {
        EXPECT_EQ(run(args), kExitRefused) << args[0];
        EXPECT_EQ(readText(configPathOf(shared)), "[1, 2") << args[0];
    }
    EXPECT_EQ(announced, 0);
}

TEST_F(ConfigCommandTest, RejectsBadUsageWithoutWriting) {
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"enable", "openwith"},
        {"enable"},
        {"add-app", "--name", "X", "--path", "/x"},
        {"add-app", "--preset", "Ghostty"},
        {"add-app", "--preset"},
        {"add-app", "--name", "X", "--bundle-id", "x", "--path", "/x", "--env", "NOVALUE"},
        {"add-dir"},
        {"frobnicate"},
    };
    for (const auto& args : bad) {
        EXPECT_EQ(run(args), kExitUsage) << (args.empty() ? "(none)" : args[0]);
    }
    EXPECT_EQ(run({"add-app", "--preset", "No Such App", "--path", "/x"}), kExitRefused);
    EXPECT_FALSE(Testing::exists(configPathOf(shared)));
    EXPECT_EQ(announced, 0);
}

}  // namespace
}  // namespace KorvaneHost
