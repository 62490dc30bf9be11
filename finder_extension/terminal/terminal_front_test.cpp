// SPDX-License-Identifier: MIT
// The terminal front end to end: real processes on a private session bus, real folders, a real
// launch, and a stand-in host application that speaks the kit's messages.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "finder_extension/terminal/testing/terminal_run.h"
#include "linux/testing/private_session_bus.h"
#include "menu_kit/config/config_file.h"
#include "menu_kit/config/finder_menu_config.h"
#include "menu_kit/messaging/finder_menu_contract.h"
#include "menu_kit/testing/temporary_directory.h"
#include "nlohmann/json.hpp"

namespace KorvaneFinderSync {
namespace {

using namespace std::chrono_literals;
using FinderMenuKit::Testing::TemporaryDirectory;
using Testing::ProgramRun;
namespace Contract = FinderMenuKit::FinderMenuContract;

std::optional<std::string> readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Polls every 10 ms and gives up at the deadline. It sees that the file exists, not that it is
// complete, so a writer whose contents matter has to put the finished file in place in one step.
bool waitForFile(const std::string& path, std::chrono::milliseconds timeout = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Empty text gives no lines, and a final newline adds no empty one, so the size is the number of
// records.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class TerminalFrontTest : public ::testing::Test {
  protected:
    TerminalFrontTest() {
        KorvaneLinux::Testing::PrivateSessionBus::shared();  // exports its address to the programs
                                                             // started
        folder_ = dir_.makeDirectory("work");
        dir_.write("work/a.txt", "a");
        dir_.write("work/b.txt", "b");
        // Home and data directories point into the temporary directory, so the menu and the launch
        // do not depend on what the user has installed.
        environment_ = {
            {"KORVANE_HOME", dir_.path() + "/home"},
            {"XDG_DATA_HOME", dir_.path() + "/data"},
            {"XDG_DATA_DIRS", dir_.path() + "/no-data"},
            // The menu in its source texts, which are the keys the tests click by.
            {"LANGUAGE", std::nullopt},
            {"LC_ALL", "zh_CN.UTF-8"},
            {"GIO_USE_VOLUME_MONITOR", "unix"},
        };
    }

    std::string sharedFile(std::string_view name) const {
        // The directory comes with its trailing separator, so the name is appended directly.
        return Contract::hostSharedDirectory(dir_.path() + "/home") + std::string(name);
    }
    void writeShared(std::string_view name, const std::string& contents) const {
        // The shared directory does not exist in a fresh home, and an ofstream does not create
        // missing folders.
        std::filesystem::create_directories(std::filesystem::path(sharedFile(name)).parent_path());
        std::ofstream(sharedFile(name), std::ios::binary) << contents;
    }
    void writeKey() const { writeShared(Contract::keyFileName, std::string(32, '\x5a')); }

    // The stand-in host, running until the test ends.
    void startHost(bool acknowledges) {
        // The host is told to create this file; waiting for it keeps a click from being sent
        // before the host is listening.
        const std::string ready = dir_.path() + "/host-ready";
        std::vector<std::string> argv = {KV_PEER_HOST_PATH, "--record", record(), "--ready", ready};
        if (!acknowledges)
            argv.push_back("--no-ack");
        host_.emplace(argv, environment_);
        ASSERT_TRUE(waitForFile(ready)) << "the stand-in host did not come up";
    }
    std::string record() const { return dir_.path() + "/host-record"; }

    ProgramRun run(std::vector<std::string> arguments,
                   std::map<std::string, std::optional<std::string>> changes = {}) const {
        // The program path goes in front as argv[0], so tests list just the arguments.
        arguments.insert(arguments.begin(), KV_TERMINAL_PATH);
        // Changes go into a copy, so they hold for this one run.
        auto environment = environment_;
        for (auto& [name, value] : changes)
            environment[name] = value;
        return Testing::runProgram(arguments, environment);
    }

    TemporaryDirectory dir_;
    std::string folder_;
    std::map<std::string, std::optional<std::string>> environment_;
    // Declared after dir_, so it is destroyed before it: the host is gone by the time its
    // directory is removed.
    std::optional<Testing::RunningProgram> host_;
};

TEST_F(TerminalFrontTest, WithoutTheHostTheMenuOffersTheCopiesAndTheLaunch) {
    // Neither key nor host exists here, so the entries that need the host are replaced by the one
    // that launches it.
    const auto result = run({"menu", folder_ + "/a.txt"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "[1] 拷贝路径\n[2] 拷贝文件名\n---\n[3] 启动Korvane\n");
    // The container menu has no selection to copy from, which leaves the launch entry, now with
    // tag 1.
    EXPECT_EQ(run({"menu", "--kind", "container"}).out, "[1] 启动Korvane\n");

    // A switched-off configuration gives no menu, and so no output at all.
    auto config = FinderMenuKit::FinderMenuConfig::defaultConfiguration();
    config.isEnabled = false;
    writeShared(Contract::configFileName, FinderMenuKit::ConfigFile::write(config));
    const auto none = run({"menu", folder_ + "/a.txt"});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out, "");
}

TEST_F(TerminalFrontTest, CopiesArePrintedAndSucceed) {
    // One path a line, in the order given on the command line.
    const auto paths = run({"click", "--tag", "1", folder_ + "/a.txt", folder_ + "/b.txt"});
    EXPECT_EQ(paths.exitCode, 0) << paths.err;
    EXPECT_EQ(paths.out, folder_ + "/a.txt\n" + folder_ + "/b.txt\n");
    const auto names =
        run({"click", "--title", "拷贝文件名", folder_ + "/a.txt", folder_ + "/b.txt"});
    EXPECT_EQ(names.exitCode, 0) << names.err;
    EXPECT_EQ(names.out, "a.txt\nb.txt\n");
}

TEST_F(TerminalFrontTest, ACommandItCannotCarryOutIsAUsageError) {
    // An unknown command, a tag beyond the three entries, and a path that the menu has only while
    // the host runs. All three end with status 2, an explanation on err and nothing on out.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"frobnicate"},
             {"click", "--tag", "9", folder_ + "/a.txt"},
             {"click", "--path", "新建文件/文本文件", folder_ + "/a.txt"}}) {
        const auto result = run(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments[0];
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(result.err.empty());
    }
}

// Answered before the bus is looked for, so they work wherever the program is installed.
TEST_F(TerminalFrontTest, HelpAndVersionAnswerWithoutASessionBus) {
    // The address names a socket that does not exist, so an attempt to connect would fail.
    const std::map<std::string, std::optional<std::string>> noBus = {
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir_.path() + "/no-bus"}};
    for (const std::string help : {"--help", "-h"}) {
        const auto result = run({help}, noBus);
        EXPECT_EQ(result.exitCode, 0) << help << ": " << result.err;
        // rfind with position 0 tests for a prefix: it can match at the very start or not at all.
        EXPECT_EQ(result.out.rfind("usage: korvane-finder-sync menu", 0), 0u) << result.out;
        EXPECT_NE(result.out.find("--version"), std::string::npos) << result.out;
        EXPECT_EQ(result.err, "");
    }
    const auto version = run({"--version"}, noBus);
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out, "korvane-finder-sync " KV_EXPECTED_VERSION "\n");
    EXPECT_EQ(version.err, "");

    // Status 2, not 1, also shows that the arguments are parsed before the bus is tried.
    const auto mixed = run({"menu", "--version"}, noBus);
    EXPECT_EQ(mixed.exitCode, 2) << "an option of its own only when it stands alone";
}

TEST_F(TerminalFrontTest, WithoutASessionBusItSaysSoAndFails) {
    const auto result = run({"menu", folder_ + "/a.txt"},
                            {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir_.path() + "/no-bus"}});
    // The same status as for a shown alert, with the reason on err instead of out.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("no session bus"), std::string::npos) << result.err;
}

TEST_F(TerminalFrontTest, AClickArrivesSignedAtTheHostAndItsAcknowledgementEndsTheWait) {
    writeKey();
    startHost(true);
    // With host and key present the full menu appears. Separators and submenu parents take no tag,
    // so the count runs on from 3 to 4 across "新建文件".
    const auto menu = run({"menu", "--option", folder_ + "/a.txt"}, {});
    EXPECT_EQ(menu.out,
              "[1] 拷贝路径\n[2] 拷贝文件名\n---\n[3] 隐藏「a.txt」\n新建文件\n  [4] 文本文件\n"
              "  [5] Markdown 文件\n  [6] JSON 文件\n  [7] Word 文档\n  [8] Excel 表格\n");

    // Acknowledged, not timed out: the answer ended the wait.
    const auto click = run({"click", "--title", "隐藏「a.txt」", folder_ + "/a.txt"});
    EXPECT_EQ(click.exitCode, 0) << click.out << click.err;
    EXPECT_EQ(click.out, "acknowledged\n");

    // The host's record holds one line of JSON for a click, so one line means that the click
    // arrived exactly once.
    const auto lines = linesOf(readWhole(record()).value_or(""));
    ASSERT_EQ(lines.size(), 1u) << "the host refused or missed the click";
    const auto payload = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(payload["action"], "setHidden");
    EXPECT_EQ(payload["selectedPaths"], nlohmann::json::array({folder_ + "/a.txt"}));
    // No --target was given; the payload names the folder that holds the selected file.
    EXPECT_EQ(payload["targetPath"], folder_);
    EXPECT_EQ(payload["skipConfirmation"], false);
}

TEST_F(TerminalFrontTest, AClickTheHostDoesNotAnswerEndsInTheTimeOutAlertAfterThreeSeconds) {
    writeKey();
    // This host records clicks but sends no acknowledgement.
    startHost(false);
    // The three seconds themselves are counted on the simulated clock (finder_host_link_test).
    const auto click = run({"click", "--path", "新建文件/文本文件", "--target", folder_});
    EXPECT_EQ(click.exitCode, 1) << click.err;
    // An alert is printed as its message and then its explanation, each on a line. No outcome word
    // follows, since the alert itself tells how the click ended.
    EXPECT_EQ(click.out,
              "Korvane没有响应\n主程序正在运行但没有回应。请退出Korvane后重新打开，再试一次。\n");
    // The click did reach the host, so the alert comes from the missing answer and not from a lost
    // message.
    EXPECT_EQ(linesOf(readWhole(record()).value_or("")).size(), 1u);
}

TEST_F(TerminalFrontTest, WithTheHostRunningButNoKeyTheClickFailsAndSaysWhy) {
    startHost(true);
    const auto click = run({"click", "--path", "新建文件/文本文件", "--target", folder_});
    EXPECT_EQ(click.exitCode, 1) << click.err;
    // The alert's two lines come first, then the outcome word, which is printed for a click
    // dropped without a key.
    EXPECT_EQ(
        click.out,
        "Korvane还没有准备好\nKorvane在运行，但还没有可用的密钥，这次点击没有发出。请稍后再试。\n"
        "noKey\n");
    // A record file that is missing and one that is empty both count as nothing received.
    EXPECT_EQ(readWhole(record()).value_or(""), "") << "nothing reached the host";
}

TEST_F(TerminalFrontTest, ANameThatIsNotUTF8IsShownReplacedAndItsClickRefusedWithoutACritical) {
    writeKey();
    startHost(true);
    // The byte 0xE9 opens a three-byte sequence in UTF-8, but a plain "." follows, so the name is
    // invalid. Linux file names are bytes, so the file can still be created.
    const std::string file = dir_.write("work/caf\xe9.txt", "c");
    // Any GLib critical (a label or a bus string given bytes that are not UTF-8) ends the program.
    const std::map<std::string, std::optional<std::string>> strict = {
        {"G_DEBUG", "fatal-criticals"}};
    const auto menu = run({"menu", file}, strict);
    EXPECT_EQ(menu.exitCode, 0) << menu.err;
    // The bad byte is replaced by a single U+FFFD and the rest of the name is kept.
    EXPECT_NE(menu.out.find("[3] 隐藏「caf\uFFFD.txt」\n"), std::string::npos) << menu.out;

    // Clicked by the tag just printed, as the title shown no longer holds the file's real name.
    const auto click = run({"click", "--tag", "3", file}, strict);
    EXPECT_EQ(click.exitCode, 1) << click.err;
    EXPECT_EQ(click.out,
              "无法发送这次点击\n有选中项目的名称不是有效的UTF-8文本，无法发给Korvane。\n");
    EXPECT_EQ(readWhole(record()).value_or(""), "") << "nothing reached the host";
}

TEST_F(TerminalFrontTest, WithNoHostRunningTheDesktopEntryIsLaunchedWithTheQuietVariable) {
    const std::string seen = dir_.path() + "/host-saw";
    // The script writes to a ".part" file and renames it. The rename puts the finished file in
    // place at once, so waitForFile cannot return while it is half written.
    const auto script = dir_.write(
        "bin/korvane-host", "#!/bin/sh\nprintf 'KV_FINDER_LAUNCH=%s' \"$KV_FINDER_LAUNCH\" > '" +
                                seen + ".part'\nmv '" + seen + ".part' '" + seen + "'\n");
    // The desktop entry runs the script directly, so it needs the execute bit.
    chmod(script.c_str(), 0755);
    // "data" is the XDG_DATA_HOME of the fixture, and desktop entries are looked up in its
    // "applications" folder.
    dir_.write("data/applications/com.velbrook.korvane.desktop",
               "[Desktop Entry]\nType=Application\nName=Korvane\nExec=" + script + "\n");

    const auto click = run({"click", "--title", "启动Korvane", folder_ + "/a.txt"});
    EXPECT_EQ(click.exitCode, 0) << click.err;
    EXPECT_EQ(click.out, "launched\n");
    // The program may have ended before the launched script has run, so the result is waited for.
    ASSERT_TRUE(waitForFile(seen));
    EXPECT_EQ(readWhole(seen), "KV_FINDER_LAUNCH=1");
}

TEST_F(TerminalFrontTest, WithNoHostInstalledTheLaunchEndsInAnAlert) {
    // The fixture's data directories hold no desktop entry, so the launch has nothing to start.
    // The alert makes the status 1.
    const auto click = run({"click", "--title", "启动Korvane"});
    EXPECT_EQ(click.exitCode, 1);
    EXPECT_EQ(click.out,
              "找不到Korvane\n访达扩展属于「Korvane」App，请确认它还在「应用程序」里。\n");
}

TEST_F(TerminalFrontTest, TheHiddenItemRulesOnARealFolder) {
    writeKey();
    startHost(true);
    dir_.write("work/.dotfile", "");
    // A .hidden file lists names, one a line, that file managers hide in that folder; here it
    // makes b.txt hidden without a leading dot.
    dir_.write("work/.hidden", "b.txt\n");
    dir_.write("only-dots/.a", "");
    dir_.write("only-dots/.b", "");
    // Besides two dot-files the folder holds a dot-directory, which must not count either.
    dir_.makeDirectory("only-dots/.folder");
    // Returns the first menu line about hiding. The search word is part of the hide, unhide and
    // show labels alike, so the comparison below tells them apart.
    auto firstLine = [&](const std::vector<std::string>& arguments) {
        const auto lines = linesOf(run(arguments).out);
        for (const auto& line : lines)
            if (line.find("隐藏") != std::string::npos)
                return line;
        return std::string("(none)");
    };
    // One program run and the line expected from it, "(none)" when the menu has no such entry.
    struct Case {
        std::vector<std::string> arguments;
        std::string hiddenEntry;
    };
    // In the mixture a.txt is visible and b.txt hidden; one hidden item is enough to offer
    // unhiding for both. The entry has tag 3 after the two copies, and tag 1 in the container
    // menu, which has no copies.
    const Case cases[] = {
        // The selection: a dot-file, a name listed in .hidden, a plain name, and a mixture.
        {{"menu", folder_ + "/.dotfile"}, "[3] 取消隐藏「.dotfile」"},
        {{"menu", folder_ + "/b.txt"}, "[3] 取消隐藏「b.txt」"},
        {{"menu", folder_ + "/a.txt"}, "[3] 隐藏「a.txt」"},
        {{"menu", folder_ + "/a.txt", folder_ + "/b.txt"}, "[3] 取消隐藏2 个项目"},
        // The folder: one listed in .hidden counts, dot-files alone do not.
        {{"menu", "--kind", "container", "--target", folder_}, "[1] 显示隐藏的项目"},
        {{"menu", "--kind", "container", "--target", dir_.path() + "/only-dots"}, "(none)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstLine(c.arguments), c.hiddenEntry) << c.arguments.back();
}

TEST_F(TerminalFrontTest, TheWholeMenuSpeaksTheLanguageOfTheLocale) {
    writeKey();
    startHost(true);
    FinderMenuKit::FinderMenuConfig config =
        FinderMenuKit::FinderMenuConfig::defaultConfiguration();
    // Every action is switched on so that each of their labels is compared, direct deletion among
    // them.
    for (const auto id : FinderMenuKit::allActionIDs)
        config.setEnabled(true, id);
    // The folder's name is the user's own text, so "Projects" stays as it is in English and in
    // German.
    config.directories.push_back({FinderMenuKit::UUID::random(), "Projects", "/tmp", "folder"});
    writeShared(Contract::configFileName, FinderMenuKit::ConfigFile::write(config));

    const auto menu =
        run({"menu", "--target", folder_, folder_ + "/a.txt"}, {{"LC_ALL", "en_US.UTF-8"}});
    EXPECT_EQ(menu.out,
              "[1] Copy Path\n[2] Copy File Name\n---\n[3] Hide “a.txt”\nNew File\n"
              "  [4] Text File\n  [5] Markdown File\n  [6] JSON File\n  [7] Word Document\n"
              "  [8] Excel Spreadsheet\nCommon Folders\n  [9] Projects\n---\n"
              "[10] Delete Directly…\n");
    // With --option the delete entry says that it will not ask, and two files turn the hide label
    // into its counted form.
    const auto many = run({"menu", "--option", folder_ + "/a.txt", folder_ + "/b.txt"},
                          {{"LC_ALL", "en_US.UTF-8"}});
    EXPECT_NE(many.out.find("[3] Hide 2 Items\n"), std::string::npos) << many.out;
    EXPECT_NE(many.out.find("Delete Directly (No Confirmation)\n"), std::string::npos) << many.out;

    // German, from the locale alone, whether or not the machine has that locale installed.
    const auto german =
        run({"menu", "--target", folder_, folder_ + "/a.txt"}, {{"LC_ALL", "de_DE.UTF-8"}});
    // Entries, order and tags equal the English menu; only the labels differ.
    EXPECT_EQ(german.out,
              "[1] Pfad kopieren\n[2] Dateinamen kopieren\n---\n[3] „a.txt“ ausblenden\n"
              "Neue Datei\n  [4] Textdatei\n  [5] Markdown-Datei\n  [6] JSON-Datei\n"
              "  [7] Word-Dokument\n  [8] Excel-Tabelle\nHäufige Ordner\n  [9] Projects\n---\n"
              "[10] Direkt löschen …\n");
}

}  // namespace
}  // namespace KorvaneFinderSync
