#include "host/src/gio_desktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "host/src/testing/file_facts.h"
#include "menu_kit/testing/file_text.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneHost {
namespace {

using FinderMenuKit::Testing::readText;
using FinderMenuKit::Testing::TemporaryDirectory;

bool waitForFile(const std::string& path) {
    for (int i = 0; i < 500 && !Testing::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Testing::exists(path);
}

TEST(GioDesktopTest, StartsTheProgramWithItsArgumentVectorAndAddedEnvironment) {
    TemporaryDirectory temp;
    ::setenv("KV_FINDER_LAUNCH", "1", 1);
    GioDesktop desktop(nullptr);
    const std::string script =
        "printf '%s\\n' \"$@\" > args.tmp; env > env.tmp; mv args.tmp args; mv env.tmp env";
    auto problem = desktop.spawn({"/bin/sh", "-c", "cd " + temp.path() + " && " + script, "sh",
                                  "two words", "; touch pwned", "$HOME"},
                                 {{"KV_TEST_MODE", "on"}});
    ::unsetenv("KV_FINDER_LAUNCH");
    ASSERT_EQ(problem, std::nullopt);
    ASSERT_TRUE(waitForFile(temp / "env"));
    EXPECT_EQ(readText(temp / "args"), "two words\n; touch pwned\n$HOME\n");
    EXPECT_FALSE(Testing::exists(temp / "pwned"));
    const std::string environment = readText(temp / "env");
    EXPECT_NE(environment.find("KV_TEST_MODE=on\n"), std::string::npos);
    EXPECT_EQ(environment.find("KV_FINDER_LAUNCH="), std::string::npos);
}

TEST(GioDesktopTest, ReportsAProgramThatCannotStart) {
    GioDesktop desktop(nullptr);
    EXPECT_NE(desktop.spawn({"/nonexistent/program"}, {}), std::nullopt);
    EXPECT_NE(desktop.spawn({}, {}), std::nullopt);
    EXPECT_NE(desktop.launchDesktopEntry("/nonexistent/app.desktop", {}, {}), std::nullopt);
}

TEST(GioDesktopTest, TurnsOnTheFileChoosersHiddenFilesSetting) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema = source != nullptr ? g_settings_schema_source_lookup(
                                                      source, "org.gtk.Settings.FileChooser", TRUE)
                                                : nullptr;
    if (schema == nullptr) {
        GTEST_SKIP() << "GTK's settings schemas are not installed";
    }
    g_settings_schema_unref(schema);
    ASSERT_STREQ(std::getenv("GSETTINGS_BACKEND"), "memory");  // never the user's settings

    GioDesktop desktop(nullptr);
    EXPECT_TRUE(desktop.showHiddenFiles());
    GSettings* settings = g_settings_new("org.gtk.Settings.FileChooser");
    EXPECT_TRUE(g_settings_get_boolean(settings, "show-hidden"));
    g_object_unref(settings);
}

TEST(GioDesktopTest, CannotAskWithoutADisplay) {
    ASSERT_EQ(std::getenv("DISPLAY"), nullptr);
    ASSERT_EQ(std::getenv("WAYLAND_DISPLAY"), nullptr);
    GioDesktop desktop(nullptr);
    EXPECT_EQ(desktop.confirm("Delete?"), Desktop::Answer::cannotAsk);
}

}  // namespace
}  // namespace KorvaneHost
