// SPDX-License-Identifier: MIT
#include "menu_kit/config/finder_menu_config.h"

#include <gtest/gtest.h>

#include "menu_kit/config/testing/fake_file_manager.h"

namespace FinderMenuKit {
namespace {

using Strings = std::vector<std::string>;

// A fresh default has no apps or directories; those are filled in by the user or by
// resetToDefaults.
TEST(FinderMenuConfig, DefaultConfigurationSwitchesOffThreeActions) {
    const FinderMenuConfig config = FinderMenuConfig::defaultConfiguration();
    EXPECT_TRUE(config.isEnabled);
    EXPECT_EQ(config.disabledActions, (Strings{"openWith", "commonDirectories", "directDelete"}));
    EXPECT_TRUE(config.apps.empty());
    EXPECT_TRUE(config.directories.empty());
    ASSERT_EQ(config.newFileTypes.size(), 5u);
    for (const auto& type : config.newFileTypes) {
        EXPECT_TRUE(type.builtin.has_value());
        EXPECT_TRUE(type.isEnabled);
    }

    // Spells out the expected answer for each of the seven actions, so an action switched off by
    // mistake shows up as well as one left on.
    const std::map<FinderActionID, bool> expected = {
        {FinderActionID::copyPath, true},      {FinderActionID::copyFileName, true},
        {FinderActionID::toggleHidden, true},  {FinderActionID::openWith, false},
        {FinderActionID::newFile, true},       {FinderActionID::commonDirectories, false},
        {FinderActionID::directDelete, false},
    };
    for (const auto& [id, enabled] : expected) {
        EXPECT_EQ(isEnabled(config, id), enabled) << rawValue(id);
    }
}

TEST(FinderMenuConfig, ARecordMadeWithoutDisabledActionsHasTheDefaultThreeOff) {
    // The explicit {} for the second field replaces its default member initializer, giving an
    // empty list. The plain declaration further down runs that initializer and gets the three
    // entries.
    const FinderMenuConfig made{true, {}, {}, {}, {}};
    EXPECT_TRUE(made.disabledActions.empty()) << "given explicitly, the list is taken as given";
    FinderMenuConfig config;
    config.apps.push_back(ExternalApp{});
    EXPECT_EQ(config.disabledActions, (Strings{"openWith", "commonDirectories", "directDelete"}));
}

// Callers that need the effective state must combine both answers: here the master switch is off,
// yet copyPath still reports true.
TEST(FinderMenuConfig, IsEnabledAnswersFromTheListAloneNotFromTheMasterSwitch) {
    FinderMenuConfig config = FinderMenuConfig::defaultConfiguration();
    config.isEnabled = false;
    EXPECT_TRUE(isEnabled(config, FinderActionID::copyPath));
    EXPECT_FALSE(isEnabled(config, FinderActionID::openWith));
}

// One scenario: the list before, the calls as pairs of the enabled flag and the action, applied in
// order to the same configuration, and the exact list expected after.
struct SetEnabledCase {
    const char* name;
    Strings before;
    std::vector<std::pair<bool, FinderActionID>> calls;
    Strings after;
};

TEST(FinderMenuConfig, SetEnabled) {
    using enum FinderActionID;
    // In the last scenario, enabling openWith finds no match, disabling appends "openWith",
    // enabling removes it again, and enabling copyPath removes that entry. "OpenWith" and
    // "openwith " remain, as letter case and the trailing blank keep them from matching.
    const SetEnabledCase cases[] = {
        {"enabling removes, disabling appends at the end",
         {"openWith", "commonDirectories", "directDelete"},
         {{true, openWith}, {false, copyPath}},
         {"commonDirectories", "directDelete", "copyPath"}},
        {"disabling a disabled action changes nothing",
         {"openWith", "directDelete"},
         {{false, openWith}},
         {"openWith", "directDelete"}},
        {"disabling twice appends once", {}, {{false, newFile}, {false, newFile}}, {"newFile"}},
        {"enabling an enabled action changes nothing",
         {"openWith"},
         {{true, copyPath}},
         {"openWith"}},
        {"enabling removes every duplicate and keeps the others' order",
         {"openWith", "x", "openWith", "directDelete", "openWith"},
         {{true, openWith}},
         {"x", "directDelete"}},
        {"texts that are no raw value survive every call",
         {"OpenWith", "openwith ", "copyPath"},
         {{true, openWith}, {false, openWith}, {true, openWith}, {true, copyPath}},
         {"OpenWith", "openwith "}},
    };
    for (const SetEnabledCase& c : cases) {
        SCOPED_TRACE(c.name);
        FinderMenuConfig config;
        // Off is the opposite of the field's default, so a setEnabled call that wrote true to the
        // master switch would show in the last check.
        config.isEnabled = false;
        config.disabledActions = c.before;
        for (const auto& [enabled, id] : c.calls) {
            config.setEnabled(enabled, id);
        }
        EXPECT_EQ(config.disabledActions, c.after);
        EXPECT_FALSE(config.isEnabled) << "the master switch is never touched";
    }
}

TEST(FinderMenuConfig, AnUnknownSpellingDisablesNothing) {
    // The raw values are "openWith" and "directDelete"; these entries differ from them in letter
    // case alone.
    FinderMenuConfig config;
    config.disabledActions = {"OpenWith", "DIRECTDELETE"};
    for (FinderActionID id : allActionIDs) {
        EXPECT_TRUE(isEnabled(config, id)) << rawValue(id);
    }
}

TEST(FinderMenuConfig, EqualityComparesCopiesEqualAndSeparateDefaultsUnequal) {
    const FinderMenuConfig config = FinderMenuConfig::defaultConfiguration();
    const FinderMenuConfig copy = config;  // NOLINT(performance-unnecessary-copy-initialization)
    EXPECT_EQ(config, copy);
    // Each call gives its new-file types new random ids, so the two differ even though their
    // visible settings agree.
    EXPECT_NE(FinderMenuConfig::defaultConfiguration(), FinderMenuConfig::defaultConfiguration());

    FinderMenuConfig reordered = config;
    // Holds the same three entries with openWith and commonDirectories exchanged, which shows that
    // the list is compared as a sequence and not as a set.
    std::swap(reordered.disabledActions[0], reordered.disabledActions[1]);
    EXPECT_NE(config, reordered);
    FinderMenuConfig switchedOff = config;
    switchedOff.isEnabled = false;
    EXPECT_NE(config, switchedOff);
}

TEST(FinderMenuConfig, ResetToDefaultsReplacesEverythingAndListsTheStandardDirectories) {
    // Every field starts with a value that differs from the reset result, so a field that
    // resetToDefaults left alone would fail a check below.
    FinderMenuConfig config;
    config.isEnabled = false;
    config.disabledActions = {"copyPath"};
    config.apps.push_back(
        ExternalApp{UUID::random(), "Zed", "dev.zed.Zed", "/z", {}, {}, false, false, true, true});
    config.newFileTypes.clear();
    config.directories.push_back(CommonDirectory{UUID::random(), "old", "/old", "folder"});

    // The fake stands in for the real file system, so the expected paths don't depend on the
    // machine running the test.
    auto files = Testing::FakeFileManager::typical();
    config.resetToDefaults(files);

    EXPECT_TRUE(config.isEnabled);
    EXPECT_EQ(config.disabledActions, defaultDisabledActions());
    EXPECT_TRUE(config.apps.empty());
    EXPECT_EQ(config.newFileTypes.size(), 5u);
    Strings paths;
    for (const auto& directory : config.directories) {
        paths.push_back(directory.path);
    }
    // Checks paths and their order: the three user folders, then /Applications, then the home
    // folder.
    EXPECT_EQ(paths, (Strings{"/home/ada/Desktop", "/home/ada/Documents", "/home/ada/Downloads",
                              "/Applications", "/home/ada"}));
}

}  // namespace
}  // namespace FinderMenuKit
