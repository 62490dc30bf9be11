// SPDX-License-Identifier: MIT
#include "host/src/gio_desktop.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "host/src/testing/file_facts.h"
#include "menu_kit/testing/file_text.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneHost {
namespace {

using FinderMenuKit::Testing::readText;
using FinderMenuKit::Testing::TemporaryDirectory;
using Settled = std::optional<KorvaneLinux::Status>;

// The launch's outcome, with the main context iterated as the host's main loop would until it
// comes.
Settled settle(const std::function<void(Desktop::LaunchSettled)>& start) {
    // Captured by reference below, which holds because this function does not return before the
    // outcome is set.
    Settled outcome;
    start([&outcome](KorvaneLinux::Status status) { outcome = std::move(status); });
    // An outcome delivered during `start` skips the loop. Otherwise each turn sleeps until an
    // event, with no time limit of its own.
    while (!outcome) {
        g_main_context_iteration(nullptr, TRUE);
    }
    return outcome;
}

TEST(GioDesktopTest, StartsTheProgramInTheChosenFolderWithItsArgumentsAndAddedEnvironment) {
    TemporaryDirectory temp;
    // The space in the name would split the path if it were ever put together into a command line.
    const std::string folder = temp.makeDirectory("chosen folder");
    ::setenv("KV_FINDER_LAUNCH", "1", 1);
    GioDesktop desktop(nullptr);
    // The three files are named relative to the current folder, so finding them in the chosen one
    // already shows where the program ran.
    const std::string script = "printf '%s\\n' \"$@\" > args; env > env; pwd -P > cwd";
    auto outcome = settle([&](Desktop::LaunchSettled settled) {
        // The "sh" after the script becomes $0, so "$@" holds just the three arguments after it.
        desktop.spawn({"/bin/sh", "-c", script, "sh", "two words", "; touch pwned", "$HOME"},
                      {{"KV_TEST_MODE", "on"}}, folder, std::move(settled));
    });
    ::unsetenv("KV_FINDER_LAUNCH");
    ASSERT_TRUE(outcome->ok()) << outcome->reason();
    // Each argument on its own line and unexpanded: no shell has read "; touch pwned" or "$HOME"
    // on the way.
    EXPECT_EQ(readText(folder + "/args"), "two words\n; touch pwned\n$HOME\n");
    EXPECT_EQ(readText(folder + "/cwd"), folder + "\n");
    EXPECT_FALSE(Testing::exists(folder + "/pwned"));
    const std::string environment = readText(folder + "/env");
    EXPECT_NE(environment.find("KV_TEST_MODE=on\n"), std::string::npos);
    // The variable was set in the host's own environment during the launch, so its absence shows
    // that it was taken out for the child.
    EXPECT_EQ(environment.find("KV_FINDER_LAUNCH="), std::string::npos);
}

TEST(GioDesktopTest, ADesktopEntryStartsInTheChosenFolderWithItsFiles) {
    TemporaryDirectory temp;
    const std::string folder = temp.makeDirectory("work");
    // Like the script above, it writes to relative names and so records the folder it was started
    // in.
    const std::string recorder =
        temp.write("recorder", "#!/bin/sh\npwd -P > cwd\nprintf '%s\\n' \"$@\" > files\n");
    ::chmod(recorder.c_str(), 0755);
    // Path= names another folder: the chosen one wins, as the user chose it for this launch.
    const std::string entry = temp.write(
        "recorder.desktop",
        "[Desktop Entry]\nType=Application\nName=Recorder\nPath=/\nExec=" + recorder + " %F\n");
    GioDesktop desktop(nullptr);
    auto outcome = settle([&](Desktop::LaunchSettled settled) {
        // The file need not exist: the launch only turns its path into a URI, and GIO turns that
        // back into a path for %F.
        desktop.launchDesktopEntry(entry, {folder + "/a b.txt"}, {}, folder, std::move(settled));
    });
    ASSERT_TRUE(outcome->ok()) << outcome->reason();
    // With Path=/ in force the file would have been written to the root folder, or not at all.
    EXPECT_EQ(readText(folder + "/cwd"), folder + "\n");
    // A single line shows that the name with a space arrived as one argument, its %20 from the URI
    // decoded again.
    EXPECT_EQ(readText(folder + "/files"), folder + "/a b.txt\n");
}

TEST(GioDesktopTest, ReportsAProgramThatCannotStartOrEndsAtOnceWithAnError) {
    TemporaryDirectory temp;
    // This program does start, then ends with status 1 and says nothing.
    const std::string failing = temp.write(
        "failing.desktop", "[Desktop Entry]\nType=Application\nName=Failing\nExec=/bin/false\n");
    GioDesktop desktop(nullptr);
    // In order: a program that cannot be executed, an empty command, an exit with status 3, a
    // missing entry, and the silent failure above. The second and fourth settle before a process
    // exists; the third and fifth only through the watch.
    const std::vector<std::function<void(Desktop::LaunchSettled)>> launches = {
        [&](auto settled) { desktop.spawn({"/nonexistent/program"}, {}, "", std::move(settled)); },
        [&](auto settled) { desktop.spawn({}, {}, "", std::move(settled)); },
        [&](auto settled) {
            desktop.spawn({"/bin/sh", "-c", "exit 3"}, {}, temp.path(), std::move(settled));
        },
        [&](auto settled) {
            desktop.launchDesktopEntry("/nonexistent/app.desktop", {}, {}, "", std::move(settled));
        },
        [&](auto settled) { desktop.launchDesktopEntry(failing, {}, {}, "", std::move(settled)); },
    };
    for (std::size_t i = 0; i < launches.size(); ++i) {
        auto outcome = settle(launches[i]);
        EXPECT_FALSE(outcome->ok()) << "launch " << i;
        // Must hold for the silent programs as well, so a failure without error output still needs
        // a reason of its own.
        EXPECT_FALSE(outcome->reason().empty()) << "launch " << i;
    }
}

// A terminal whose shell cannot start says so on its error output and gives up.
TEST(GioDesktopTest, AProgramThatFailsAtOnceSayingWhyIsReportedOnEveryLaunchPath) {
    TemporaryDirectory temp;
    // Repeats its first argument in the message, which shows that the reason comes from this very
    // launch.
    const std::string standIn = temp.write(
        "terminal",
        "#!/bin/sh\necho \"terminal: No absolute path found for shell: $1\" >&2\nexit 1\n");
    ::chmod(standIn.c_str(), 0755);
    // The Exec line has no field code. GIO then adds the file as if the line ended in %f, so $1 is
    // the folder here as it is with spawn.
    const std::string entry =
        temp.write("terminal.desktop",
                   "[Desktop Entry]\nType=Application\nName=Terminal\nExec=" + standIn + "\n");
    const std::string folder = temp.makeDirectory("chosen");
    GioDesktop desktop(nullptr);
    const std::vector<std::function<void(Desktop::LaunchSettled)>> launches = {
        [&](auto settled) {
            desktop.spawn({standIn, folder}, {}, folder, std::move(settled));
        },
        [&](auto settled) {
            desktop.launchDesktopEntry(entry, {folder}, {}, folder, std::move(settled));
        },
    };
    for (std::size_t i = 0; i < launches.size(); ++i) {
        auto outcome = settle(launches[i]);
        ASSERT_FALSE(outcome->ok()) << "launch " << i;
        // The whole message is looked for, folder included; a general text about the exit status
        // would not pass.
        EXPECT_NE(outcome->reason().find("No absolute path found for shell: " + folder),
                  std::string::npos)
            << outcome->reason();
    }
}

TEST(GioDesktopTest, AProgramThatKeepsRunningHasStartedWhateverItSays) {
    GioDesktop desktop(nullptr);
    // Ten seconds is well beyond the 2000 ms of kLaunchGraceMs, so both are still running when the
    // watch ends. With `exec`, sleep takes over the shell's process, the one being watched.
    const std::vector<std::string> scripts = {
        // Its output let go, so that the test's own output ends with the test.
        "exec sleep 10 >/dev/null 2>&1",
        "echo 'a warning on the way up' >&2; exec sleep 10 >/dev/null 2>&1",
    };
    for (const std::string& script : scripts) {
        auto outcome = settle([&](Desktop::LaunchSettled settled) {
            desktop.spawn({"/bin/sh", "-c", script}, {}, "", std::move(settled));
        });
        // The second script shows that text on the error output alone does not make a failure.
        EXPECT_TRUE(outcome->ok()) << script << ": " << outcome->reason();
    }
}

TEST(GioDesktopTest, AProgramThatEndsWellAtOnceWithoutAWordHasStarted) {
    // A second instance that hands its files to the first and leaves.
    GioDesktop desktop(nullptr);
    auto outcome = settle([&](Desktop::LaunchSettled settled) {
        // Ends with status 0 within the watched time and writes to standard output only, not to
        // the error output.
        desktop.spawn({"/bin/sh", "-c", "echo handed over"}, {}, "", std::move(settled));
    });
    EXPECT_TRUE(outcome->ok()) << outcome->reason();
}

TEST(GioDesktopTest, TurnsOnTheFileChoosersHiddenFilesSetting) {
    // Looked up by hand first, since g_settings_new further down would abort the test program if
    // the schema were missing.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema = source != nullptr ? g_settings_schema_source_lookup(
                                                      source, "org.gtk.Settings.FileChooser", TRUE)
                                                : nullptr;
    if (schema == nullptr) {
        GTEST_SKIP() << "GTK's settings schemas are not installed";
    }
    // Only its presence mattered; the lookup returned a reference that has to be given back.
    g_settings_schema_unref(schema);
    // An assertion, not an expectation: the test must stop here, before anything is written, if
    // another backend is in use.
    ASSERT_STREQ(std::getenv("GSETTINGS_BACKEND"), "memory");  // never the user's settings

    GioDesktop desktop(nullptr);
    EXPECT_TRUE(desktop.showHiddenFiles());
    // A second GSettings object reads the value back through the backend, independent of the one
    // showHiddenFiles wrote with.
    GSettings* settings = g_settings_new("org.gtk.Settings.FileChooser");
    EXPECT_TRUE(g_settings_get_boolean(settings, "show-hidden"));
    g_object_unref(settings);
}

TEST(GioDesktopTest, CannotAskWithoutADisplay) {
    // With a display the question would open a real dialog and wait for a user, so the test stops
    // instead.
    ASSERT_EQ(std::getenv("DISPLAY"), nullptr);
    ASSERT_EQ(std::getenv("WAYLAND_DISPLAY"), nullptr);
    GioDesktop desktop(nullptr);
    // Stays empty if no answer comes, which keeps "not answered" apart from every real answer.
    std::optional<Desktop::Answer> answer;
    desktop.ask({"Delete?", "", "Cancel", "Delete"},
                [&answer](Desktop::Answer given) { answer = given; });
    // The main context is not iterated here, so the answer must have come during the call to ask
    // itself.
    EXPECT_EQ(answer, Desktop::Answer::cannotAsk);
}

}  // namespace
}  // namespace KorvaneHost
