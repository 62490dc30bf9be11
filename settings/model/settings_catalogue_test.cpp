// The English catalogue of the window must cover every text the window shows: the keys its code
// hands to tr() or marks with N_(). A key without an English entry fails here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "menu_kit/config/finder_action_id.h"
#include "menu_kit/config/new_file_type.h"
#include "settings/model/settings_text.h"

namespace KorvaneSettings {
namespace {

// The text of a C string literal's inside, escapes resolved.
std::string unescaped(const std::string& literal) {
    std::string text;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] != '\\' || i + 1 == literal.size()) {
            text.push_back(literal[i]);
            continue;
        }
        const char next = literal[++i];
        text.push_back(next == 'n' ? '\n' : next == 't' ? '\t' : next);
    }
    return text;
}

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

TEST(SettingsCatalogueTest, EveryTextOfTheWindowAndEveryMenuTitleItShowsIsInEnglish) {
    setenv("LANGUAGE", "en", 1);
    bindCatalogues(KV_BUILD_LOCALEDIR);
    const auto keys = keysInSources();
    // The scan finds the window's texts at all, so it cannot silently go stale.
    EXPECT_GE(keys.size(), 40u);
    for (const auto& key : keys) {
        const std::string english = tr(key);
        EXPECT_NE(english, key) << "no English entry for \"" << key << "\"";
        EXPECT_EQ(count(english, "%s"), count(key, "%s")) << key;
    }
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
    unsetenv("LANGUAGE");
}

}  // namespace
}  // namespace KorvaneSettings
