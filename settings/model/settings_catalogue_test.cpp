// SPDX-License-Identifier: MIT
// Every catalogue of the window must cover every text the window shows: the keys its code hands
// to tr() or marks with N_(). A key missing from any language fails here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "linux/testing/po_file.h"
#include "menu_kit/config/finder_action_id.h"
#include "menu_kit/config/new_file_type.h"
#include "settings/model/settings_text.h"

namespace KorvaneSettings {
namespace {

using KorvaneLinux::Testing::unescaped;

// A key may be written as adjacent literals, which the compiler joins.
std::string joinedLiterals(const std::string& literals) {
    const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    std::string text;
    for (std::sregex_iterator it(literals.begin(), literals.end(), literal), end; it != end; ++it) {
        text += unescaped((*it)[1]);
    }
    return text;
}

std::set<std::string> keysInSources() {
    std::set<std::string> keys;
    const std::regex lookup(R"re(\b(?:tr|N_)\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\))re");
    for (const auto& file : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(KV_SOURCE_DIR) / "settings")) {
        const auto name = file.path().filename().string();
        if (file.path().extension() != ".cpp" || name.ends_with("_test.cpp")) {
            continue;
        }
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), lookup), end; it != end; ++it) {
            keys.insert(joinedLiterals((*it)[1]));
        }
    }
    return keys;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t found = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++found;
    }
    return found;
}

std::vector<std::string> languages() {
    std::vector<std::string> found;
    for (const auto& file : std::filesystem::directory_iterator(
             std::filesystem::path(KV_SOURCE_DIR) / "po" / kTextDomain)) {
        if (file.path().extension() == ".po")
            found.push_back(file.path().stem().string());
    }
    return found;
}

TEST(SettingsCatalogueTest, EveryCatalogueTranslatesEveryTextOfTheWindow) {
    const auto keys = keysInSources();
    // The scan finds the window's texts at all, so it cannot silently go stale.
    EXPECT_GE(keys.size(), 40u);
    EXPECT_GE(languages().size(), 8u);
    for (const auto& language : languages()) {
        const auto file = KorvaneLinux::Testing::readPoFile(
            std::filesystem::path(KV_SOURCE_DIR) / "po" / kTextDomain / (language + ".po"));
        EXPECT_EQ(file.unreadable, std::vector<std::string>{}) << language;
        EXPECT_NE(file.header.find("Language: " + language + "\n"), std::string::npos) << language;
        for (const auto& key : keys) {
            const auto entry = file.entries.find(key);
            const bool translated = entry != file.entries.end() &&
                                    entry->second.translations.size() == 1 &&
                                    !entry->second.translations.front().empty();
            EXPECT_TRUE(translated) << language << ": no entry for \"" << key << "\"";
            if (translated) {
                EXPECT_EQ(count(entry->second.translations.front(), "%s"), count(key, "%s"))
                    << language << ": " << key;
            }
        }
        for (const auto& [key, entry] : file.entries)
            EXPECT_TRUE(keys.contains(key)) << language << ": \"" << key << "\" is shown nowhere";
    }
}

// The window reads its catalogues in the language its environment asks for, and nothing else:
// here German, with the menu's titles from the menu's own catalogue.
TEST(SettingsCatalogueTest, TheWindowAndTheMenuTitlesItShowsSpeakTheChosenLanguage) {
    bindCatalogues(KV_BUILD_LOCALEDIR, [](const char* name) -> const char* {
        return std::string_view(name) == "LC_ALL" ? "de_DE.UTF-8" : nullptr;
    });
    EXPECT_EQ(tr("关闭"), std::string("Schließen"));
    EXPECT_EQ(menuText("拷贝路径"), "Pfad kopieren");
    for (const auto id : FinderMenuKit::allActionIDs) {
        const std::string key(FinderMenuKit::titleKey(id));
        EXPECT_NE(menuText(key), key) << key;
    }
    for (const auto builtin : FinderMenuKit::allBuiltins) {
        const std::string key(FinderMenuKit::titleKey(builtin));
        EXPECT_NE(menuText(key), key) << key;
    }
    EXPECT_EQ(tr("没有这个键"), std::string("没有这个键"));
    EXPECT_EQ(tr(""), std::string(""));
}

}  // namespace
}  // namespace KorvaneSettings
