// SPDX-License-Identifier: MIT
#include "linux/message_language.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneLinux {
namespace {

using FinderMenuKit::Testing::TemporaryDirectory;
using Variables = std::map<std::string, std::string>;

std::vector<std::string> requested(const Variables& variables) {
    return MessageLanguage::requestedLanguages([&variables](const char* name) -> const char* {
        auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    });
}

TEST(MessageLanguageTest, TheUsersLanguagesFollowGettextsPrecedence) {
    struct Case {
        Variables variables;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // Nothing set is the C locale.
        {{}, {"C"}},
        {{{"LANG", "de_DE.UTF-8"}}, {"de_DE.UTF-8"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, {"fr_FR.UTF-8"}},
        {{{"LC_ALL", "pt_BR.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, {"pt_BR.UTF-8"}},
        {{{"LANG", ""}, {"LC_MESSAGES", "it_IT.UTF-8"}}, {"it_IT.UTF-8"}},
        {{{"LANGUAGE", "de:fr::en"}, {"LANG", "zh_CN.UTF-8"}}, {"de", "fr", "en"}},
        // An empty LANGUAGE is no list, as gettext reads it.
        {{{"LANGUAGE", ""}, {"LANG", "ja_JP.UTF-8"}}, {"ja_JP.UTF-8"}},
        // In the C locale, C.UTF-8 and POSIX included, gettext ignores LANGUAGE (the C library
        // of Debian 13 does so for C.UTF-8 too; Debian 12's did not, and the rule may not
        // depend on which is installed).
        {{{"LANGUAGE", "de"}}, {"C"}},
        {{{"LANGUAGE", "de"}, {"LC_ALL", "C.UTF-8"}}, {"C.UTF-8"}},
        {{{"LANGUAGE", "de"}, {"LANG", "POSIX"}}, {"POSIX"}},
        {{{"LANGUAGE", "de"}, {"LC_ALL", "C"}, {"LANG", "fr_FR.UTF-8"}}, {"C"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(requested(c.variables), c.expected) << c.expected.front();
    }
}

TEST(MessageLanguageTest, ALanguageWithACatalogueGetsItChineseTheSourceTextsAndTheRestEnglish) {
    const std::set<std::string> catalogues = {"en", "de", "pt_BR"};
    auto has = [&catalogues](const std::string& language) {
        // As the catalogue lookup does: de_AT.UTF-8 is served by de, pt_BR.UTF-8 by pt_BR.
        const std::string code = language.substr(0, language.find_first_of("_.@"));
        const std::string region = language.substr(0, language.find_first_of(".@"));
        return catalogues.contains(region) || catalogues.contains(code);
    };
    struct Case {
        std::vector<std::string> requested;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {{"de_AT.UTF-8"}, "de_AT.UTF-8"},
        {{"pt_BR.UTF-8"}, "pt_BR.UTF-8"},
        {{"fr", "de", "en"}, "de"},
        {{"en_GB.UTF-8"}, "en_GB.UTF-8"},
        // No catalogue: English, not the Chinese keys.
        {{"fr_FR.UTF-8"}, "en"},
        {{"pt_PT.UTF-8"}, "en"},
        {{"ko", "fr"}, "en"},
        // The C locale speaks English, as every untranslated program does there; so does a "C"
        // in LANGUAGE, where gettext stops looking.
        {{"C"}, "en"},
        {{"C.UTF-8"}, "en"},
        {{"POSIX"}, "en"},
        {{"fr", "C", "de"}, "en"},
        // Chinese keeps the source texts, whatever comes after it.
        {{"zh_CN.UTF-8"}, std::nullopt},
        {{"fr", "zh_TW", "de"}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageLanguage::choose(c.requested, has), c.expected) << c.requested.front();
    }
    // Without an English catalogue there is nothing to fall back to but the keys.
    EXPECT_EQ(MessageLanguage::choose({"C"}, [](const std::string&) { return false; }),
              std::nullopt);
}

TEST(MessageLanguageTest, ACatalogueServesTheLocaleNamesThatGettextFallsBackFrom) {
    TemporaryDirectory dir;
    dir.write("de/LC_MESSAGES/korvane-test.mo", "");
    dir.write("pt_BR/LC_MESSAGES/korvane-test.mo", "");
    dir.write("fr/LC_MESSAGES/another-domain.mo", "");
    dir.makeDirectory("it/LC_MESSAGES/korvane-test.mo");
    for (const char* language : {"de", "de_DE", "de_AT.UTF-8", "de_CH@euro", "pt_BR.UTF-8"})
        EXPECT_TRUE(MessageLanguage::hasCatalogue(dir.path(), "korvane-test", language))
            << language;
    for (const char* language : {"pt", "pt_PT", "fr", "it", "en"})
        EXPECT_FALSE(MessageLanguage::hasCatalogue(dir.path(), "korvane-test", language))
            << language;
}

}  // namespace
}  // namespace KorvaneLinux
