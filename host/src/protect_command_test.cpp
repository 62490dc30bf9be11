// SPDX-License-Identifier: MIT
#include "host/src/protect_command.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <sstream>

#include "host/src/testing/file_facts.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneHost {
namespace {

using FinderMenuKit::Testing::TemporaryDirectory;

// Checks the protect command's answers, exit codes and output streams. The last case spawns the
// built program; the others call runProtectCommand in-process through the fixture's run(), which
// maps each path to the text after its first tab, to be compared with the constants below. The
// fixture lays out a home folder in a temporary directory, and with --home that folder takes the
// place of both the user's home and the XDG variables.
constexpr const char* kDisk = "disk\tThe root folder of a disk cannot be deleted.";
constexpr const char* kSystem = "systemDirectory\tA system folder cannot be deleted.";
constexpr const char* kHome =
    "homeDirectory\tYour home folder, and the system folders in it, cannot be deleted.";
constexpr const char* kAllowed = "allowed";

// A home folder of the test's own, with a user directories file that moves some folders,
// switches one off and puts one outside the home.
class ProtectCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // No Videos folder is made, yet the rule table expects it to be refused, so the answer
        // cannot hang on the folder existing.
        for (const char* folder : {"Desktop", "Musik", "Templates", ".ssh", ".gnupg", ".cache",
                                   ".local/share", ".local/state", "Projects/old"}) {
            temp.makeDirectory(std::string("home/") + folder);
        }
        temp.makeDirectory("elsewhere/pictures");
        // Three kinds of entry: Musik replaces the usual Music, "$HOME/" points Templates at the
        // home itself and so switches it off, and Pictures lies outside the home.
        temp.write("home/.config/user-dirs.dirs",
                   "XDG_MUSIC_DIR=\"$HOME/Musik\"\n"
                   "XDG_TEMPLATES_DIR=\"$HOME/\"\n"
                   "XDG_PICTURES_DIR=\"" +
                       temp / "elsewhere/pictures" + "\"\n");
        ASSERT_EQ(::symlink(home.c_str(), (temp / "home-link").c_str()), 0);
    }

    // The lines printed, by path.
    std::map<std::string, std::string> run(std::vector<std::string> args, int expectedStatus = 0) {
        // A test may call run() more than once, so what an earlier call printed is cleared first.
        out.str("");
        err.str("");
        // This home differs from the fixture's on purpose: when --home is given, an answer that
        // still came from the context would show up as a wrong one.
        ProtectCommandContext context{"/nonexistent-home", environment, out, err};
        EXPECT_EQ(runProtectCommand(args, context), expectedStatus) << err.str();
        std::map<std::string, std::string> lines;
        std::istringstream printed(out.str());
        for (std::string line; std::getline(printed, line);) {
            // Only the first tab splits the line, so a refusal keeps its reason, the second tab
            // and its message together: a line for /usr gives the key "/usr" and the value
            // kSystem.
            const auto tab = line.find('\t');
            lines[line.substr(0, tab)] = tab == std::string::npos ? "" : line.substr(tab + 1);
        }
        return lines;
    }

    // Declared before home, whose initializer reads it; members are initialized in the order of
    // declaration.
    TemporaryDirectory temp;
    std::string home = temp / "home";
    std::ostringstream out;
    std::ostringstream err;
    // With --home the process's XDG folders play no part: this one must not count.
    EnvironmentLookup environment = [this](const char* name) -> std::optional<std::string> {
        // Wrapped in a string_view to compare the characters; two plain pointers would compare by
        // address.
        if (std::string_view(name) == "XDG_CONFIG_HOME") {
            return temp / "xdg-config";
        }
        return std::nullopt;
    };
};

TEST_F(ProtectCommandTest, TheLinuxRuleTable) {
    // The folder exists, so its "allowed" row below is not owed to a missing folder.
    temp.makeDirectory("xdg-config");
    // A protected folder is refused along with the folders above it, but not what lies inside:
    // elsewhere/pictures and elsewhere are refused, photo.jpg is allowed. Spelling must not matter
    // either: Projects/.. is the home and refused, while Projects/old/.. is only Projects and
    // allowed.
    const std::vector<std::pair<std::string, std::string>> table = {
        {"/", kDisk},
        {"//", kDisk},
        {"/usr", kSystem},
        {"/usr/lib", kSystem},
        {"/usr/local", kSystem},
        {"/usr/share/", kSystem},
        {"/var/log", kSystem},
        {"/var/lib", kSystem},
        {"/etc/ssh", kSystem},
        {"/boot", kSystem},
        {"/lib", kSystem},
        {"/srv", kSystem},
        {"/media", kSystem},
        {"/proc", kSystem},
        {"/tmp", kSystem},
        {"/usr/lib/..", kSystem},
        {"/tmp/x", kAllowed},
        {"/usr/share/doc", kAllowed},
        {"/var/log/syslog.1", kAllowed},
        {home, kHome},
        {home + "/", kHome},
        {temp.path(), kHome},
        {temp / "home-link", kAllowed},  // a link to the home is removed itself, not followed
        {home + "/Desktop", kHome},
        {home + "/Musik", kHome},
        {home + "/Videos", kHome},        // not named in the file: its usual name
        {home + "/Templates", kAllowed},  // switched off in the file
        {temp / "elsewhere/pictures", kHome},
        {temp / "elsewhere", kHome},
        {temp / "elsewhere/pictures/photo.jpg", kAllowed},
        {home + "/.config", kHome},
        {home + "/.local", kHome},
        {home + "/.local/share", kHome},
        {home + "/.local/state", kHome},
        {home + "/.cache", kHome},
        {home + "/.ssh", kHome},
        {home + "/.gnupg", kHome},
        {home + "/.ssh/id_ed25519", kAllowed},
        {home + "/.config/some-app", kAllowed},
        {home + "/Projects", kAllowed},
        {home + "/Projects/old/..", kAllowed},
        {home + "/Projects/..", kHome},
        {temp / "xdg-config", kAllowed},
    };
    std::vector<std::string> args = {"--home", home};
    for (const auto& [path, expected] : table) {
        args.push_back(path);
    }
    // The expected status is 0 although many rows are refused: a refusal is an answer, not a
    // failure of the command.
    const auto lines = run(args);
    EXPECT_EQ(lines.size(), table.size());
    for (const auto& [path, expected] : table) {
        // Looked up exactly as passed in, so "/usr/share/" has to be printed with its slash.
        auto found = lines.find(path);
        ASSERT_NE(found, lines.end()) << path;
        EXPECT_EQ(found->second, expected) << path;
    }
    EXPECT_TRUE(Testing::exists(home + "/Projects/old")) << "nothing is deleted";
}

TEST_F(ProtectCommandTest, AHomeGivenThroughALinkProtectsTheRealFolder) {
    // The home is named by its link while most paths use the real folder, so the rules have to
    // match across both spellings; Projects shows that the rest of the home stays deletable.
    const auto lines = run({"--home", temp / "home-link", home, home + "/Desktop", home + "/Musik",
                            temp / "home-link/.ssh", home + "/Projects"});
    EXPECT_EQ(lines.at(home), kHome);
    EXPECT_EQ(lines.at(home + "/Desktop"), kHome);
    EXPECT_EQ(lines.at(home + "/Musik"), kHome);
    EXPECT_EQ(lines.at(temp / "home-link/.ssh"), kHome);
    EXPECT_EQ(lines.at(home + "/Projects"), kAllowed);
}

TEST_F(ProtectCommandTest, WithoutHomeTheUsersHomeAndEnvironmentCount) {
    temp.makeDirectory("xdg-config");
    const auto lines = run({temp / "xdg-config", temp.path(), home});
    EXPECT_EQ(lines.at(temp / "xdg-config"), kHome);
    EXPECT_EQ(lines.at(temp.path()), kHome);  // above the configuration folder
    // Here the user's home is /nonexistent-home, so the fixture's home is an ordinary folder with
    // nothing protected in it.
    EXPECT_EQ(lines.at(home), kAllowed);
}

TEST_F(ProtectCommandTest, UsageErrorsPrintNothingAndExitTwo) {
    // In the last case a good path comes before a relative one and still nothing may be printed,
    // so the arguments have to be checked before the first answer goes out.
    for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                                 {"--home"},
                                                 {"--home", home},
                                                 {"relative/path"},
                                                 {"--home", "relative", "/tmp"},
                                                 {"--force", "/tmp"},
                                                 {"/tmp", "work/victim"}}) {
        run(args, 2);
        EXPECT_EQ(out.str(), "");
        EXPECT_NE(err.str().find("usage: korvane-host protect"), std::string::npos);
    }
    // Usage that was asked for goes to standard output with status 0, unlike the errors above.
    run({"--help"}, 0);
    EXPECT_NE(out.str().find("usage: korvane-host protect"), std::string::npos);
}

// The program itself, as a user or a script runs it.
TEST_F(ProtectCommandTest, TheProgramPrintsOneLinePerPath) {
    const std::string program = KV_HOST_PATH;
    std::vector<const char*> argv = {program.c_str(), "protect", "--home", home.c_str(),
                                     "/usr/lib",      "/tmp/x",  nullptr};
    // The messages follow the user's language, so the locale is fixed to match the English
    // constants. The child gets this one variable and nothing else from the test's environment.
    const std::string language = "LC_ALL=en_US.UTF-8";
    std::vector<const char*> envp = {language.c_str(), nullptr};
    gchar* standardOutput = nullptr;
    gint status = 0;
    ASSERT_TRUE(g_spawn_sync(nullptr, const_cast<gchar**>(argv.data()),
                             const_cast<gchar**>(envp.data()), G_SPAWN_STDERR_TO_DEV_NULL, nullptr,
                             nullptr, &standardOutput, nullptr, &status, nullptr));
    // Copied before g_free releases the buffer that GLib allocated.
    const std::string printed = standardOutput;
    g_free(standardOutput);
    EXPECT_TRUE(g_spawn_check_wait_status(status, nullptr));
    EXPECT_EQ(printed, std::string("/usr/lib\t") + kSystem + "\n/tmp/x\tallowed\n");
}

}  // namespace
}  // namespace KorvaneHost
