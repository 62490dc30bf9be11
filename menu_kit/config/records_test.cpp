// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>

#include "menu_kit/config/external_app.h"
#include "menu_kit/config/external_app_preset.h"
#include "menu_kit/config/new_file_type.h"

namespace FinderMenuKit {
namespace {

// "é" written precomposed (U+00E9) and decomposed (e + U+0301).
const std::string kComposed = "Caf\xC3\xA9";
// Six bytes against five for the composed spelling, so plain string comparison finds the two
// unequal and only canonical equivalence joins them.
const std::string kDecomposed = "Cafe\xCC\x81";

// Gives each call a new id, so tests copy one sample instead of calling this twice when they need
// equal records. Two different arguments and two variables leave room for the reorder and removal
// changes.
ExternalApp sampleApp() {
    return ExternalApp{UUID::random(),
                       "Zed",
                       "dev.zed.Zed",
                       "/Applications/Zed.app",
                       {"{file}", "--wait"},
                       {{"LANG", "C"}, {"TERM", "xterm"}},
                       false,
                       true,
                       true,
                       false};
}

TEST(ExternalApp, EqualityComparesEveryFieldAndTextsByCanonicalEquivalence) {
    const ExternalApp app = sampleApp();
    EXPECT_EQ(app, app);

    // A named edit to one field; the lambdas capture nothing, so they convert to plain function
    // pointers.
    struct Change {
        const char* what;
        void (*apply)(ExternalApp&);
    };
    const Change changes[] = {
        {"id", [](ExternalApp& a) { a.id = UUID::random(); }},
        {"name", [](ExternalApp& a) { a.name = "zed"; }},
        {"bundleID", [](ExternalApp& a) { a.bundleID += "."; }},
        {"path", [](ExternalApp& a) { a.path += "/"; }},
        {"argument order", [](ExternalApp& a) { std::swap(a.arguments[0], a.arguments[1]); }},
        {"one argument less", [](ExternalApp& a) { a.arguments.pop_back(); }},
        {"environment value", [](ExternalApp& a) { a.environment["LANG"] = "D"; }},
        {"environment key", [](ExternalApp& a) { a.environment["LANGX"] = "C"; }},
        {"passesDirectory", [](ExternalApp& a) { a.passesDirectory = !a.passesDirectory; }},
        {"opensNewInstance", [](ExternalApp& a) { a.opensNewInstance = !a.opensNewInstance; }},
        {"showsInMenu", [](ExternalApp& a) { a.showsInMenu = !a.showsInMenu; }},
        {"showsOnToolbar", [](ExternalApp& a) { a.showsOnToolbar = !a.showsOnToolbar; }},
    };
    for (const Change& change : changes) {
        // Starts again from the untouched sample, so each inequality comes from a single change
        // and can't be masked by an earlier one.
        ExternalApp changed = app;
        change.apply(changed);
        EXPECT_NE(app, changed) << change.what;
    }

    ExternalApp composed = app;
    ExternalApp decomposed = app;
    composed.name = composed.path = composed.arguments[1] = kComposed;
    decomposed.name = decomposed.path = decomposed.arguments[1] = kDecomposed;
    // The two spellings sort apart as map keys, so the map is compared as a map.
    composed.environment = {{kComposed, kComposed}, {"Cafe", "x"}, {"Cafz", "y"}};
    // Keys sort by bytes: the composed key starts its last letter with 0xC3 and lands after
    // "Cafz", while the decomposed key lands between "Cafe" and "Cafz". Comparing entries pairwise
    // in sorted order would thus set "Cafz" against the decomposed key and fail.
    decomposed.environment = {{kDecomposed, kDecomposed}, {"Cafe", "x"}, {"Cafz", "y"}};
    EXPECT_EQ(composed, decomposed);
}

TEST(NewFileType, BuiltInAndCustomTypes) {
    const NewFileType word = NewFileType::make(NewFileType::Builtin::word);
    EXPECT_EQ(word.builtin, NewFileType::Builtin::word);
    EXPECT_EQ(word.fileExtension, "docx");
    EXPECT_EQ(word.name, "");
    EXPECT_EQ(word.baseName, "");
    EXPECT_EQ(word.templatePath, std::nullopt);
    EXPECT_TRUE(word.isEnabled);

    // Setting a name on a built-in type has no effect on its title or symbol.
    NewFileType named = word;
    named.name = "Report";
    EXPECT_EQ(named.titleKey(), "Word 文档");
    EXPECT_EQ(named.symbol(), "doc.richtext");

    // Clearing builtin turns the same record into a custom type, so the name "Report" set before
    // now shows and the symbol becomes the general one.
    NewFileType custom = named;
    custom.builtin.reset();
    EXPECT_EQ(custom.titleKey(), "Report");
    EXPECT_EQ(custom.symbol(), "doc");
    custom.name.clear();
    EXPECT_EQ(custom.titleKey(), "");

    NewFileType withTemplate = word;
    withTemplate.templatePath = "";
    EXPECT_NE(word, withTemplate) << "absent and present-but-empty differ";
    EXPECT_NE(word, custom);
}

TEST(NewFileType, DefaultsAreTheFiveBuiltInTypesWithNewIdsAtEveryUse) {
    const std::vector<NewFileType> first = NewFileType::defaults();
    const std::vector<NewFileType> second = NewFileType::defaults();
    ASSERT_EQ(first.size(), allBuiltins.size());
    // Gathers the ids of both lists in one set, where a duplicate would collapse: 5 types from 2
    // calls must leave 10.
    std::set<UUID> ids;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].builtin, allBuiltins[i]);
        EXPECT_EQ(first[i].fileExtension, fileExtension(allBuiltins[i]));
        EXPECT_TRUE(first[i].isEnabled);
        ids.insert(first[i].id);
        ids.insert(second[i].id);
    }
    EXPECT_EQ(ids.size(), 10u);
    EXPECT_NE(first, second);
    // A copy keeps its ids, so it equals the source, unlike a second call to defaults.
    EXPECT_EQ(first, std::vector<NewFileType>(first));
}

TEST(ExternalAppPreset, TableOfTwentyFourWithTerminalsFirstAndDistinctIds) {
    const auto& presets = allPresets();
    ASSERT_EQ(presets.size(), 24u);
    std::set<std::string> ids;
    for (std::size_t i = 0; i < presets.size(); ++i) {
        // Ties the flag to position: indexes 0 to 3 are the terminals and must have it set, the
        // rest must not. A terminal added later has to join the front group, and this bound has to
        // grow with it.
        EXPECT_EQ(presets[i].passesDirectory, i < 4) << presets[i].name;
        EXPECT_EQ(presets[i].id(), presets[i].bundleID);
        ids.insert(presets[i].id());
    }
    // Equal sizes prove that no bundle identifier occurs twice, which its use as identity
    // requires.
    EXPECT_EQ(ids.size(), presets.size());
    EXPECT_EQ(presets[0], (ExternalAppPreset{"终端", "com.apple.Terminal", true}));
    EXPECT_EQ(presets[3], (ExternalAppPreset{"Ghostty", "com.mitchellh.ghostty", true}));
    // The two entries share a display name on purpose of the table's identity rule: they differ in
    // bundle identifier, so names can't serve as keys.
    EXPECT_EQ(presets[7].name, "Sublime Text");
    EXPECT_EQ(presets[8].name, "Sublime Text");
    EXPECT_EQ(presets[23], (ExternalAppPreset{"Obsidian", "md.obsidian", false}));
}

}  // namespace
}  // namespace FinderMenuKit
