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

TEST(MessageLanguageTest, TheUsersLanguagesComeFromLanguageElseFromTheFirstLocaleSet) {
    struct Case {
        Variables variables;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{}, {}},
        {{{"LANG", "de_DE.UTF-8"}}, {"de_DE.UTF-8"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, {"fr_FR.UTF-8"}},
        {{{"LC_ALL", "pt_BR.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, {"pt_BR.UTF-8"}},
        {{{"LANGUAGE", "de:fr::en"}, {"LANG", "zh_CN.UTF-8"}}, {"de", "fr", "en"}},
        // An empty LANGUAGE is no list, as gettext reads it.
        {{{"LANGUAGE", ""}, {"LC_ALL", "C.UTF-8"}}, {"C.UTF-8"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(requested(c.variables), c.expected)
            << (c.expected.empty() ? "(none)" : c.expected.front());
    }
}

TEST(MessageLanguageTest, EveryLanguageWithoutACatalogueThatIsNotChineseFallsBackToEnglish) {
    const std::set<std::string> catalogues = {"en", "de"};
    auto has = [&catalogues](const std::string& language) {
        // As gettext would: de_AT.UTF-8 is served by de.
        const std::string code = language.substr(0, language.find_first_of("_.@"));
        return catalogues.contains(language) || catalogues.contains(code);
    };
    struct Case {
        std::vector<std::string> requested;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {{"fr_FR.UTF-8"}, "en"},
        {{"ja", "fr"}, "en"},
        {{"de_AT.UTF-8"}, "de_AT.UTF-8"},
        {{"fr", "de", "en"}, "de"},
        {{"en_GB.UTF-8"}, "en_GB.UTF-8"},
        // Chinese and the C locale keep the source texts, whatever comes after them.
        {{"zh_CN.UTF-8"}, std::nullopt},
        {{"fr", "zh_TW", "en"}, std::nullopt},
        {{"C"}, std::nullopt},
        {{"C.UTF-8"}, std::nullopt},
        {{"POSIX"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageLanguage::choose(c.requested, has), c.expected)
            << (c.requested.empty() ? "(none)" : c.requested.front());
    }
    // Without an English catalogue there is nothing to fall back to.
    EXPECT_EQ(MessageLanguage::choose({"fr"}, [](const std::string&) { return false; }),
              std::nullopt);
}

TEST(MessageLanguageTest, TheLanguageVariableKeepsTheUsersListAndAddsTheFallback) {
    EXPECT_EQ(MessageLanguage::languageVariable({"de_DE.UTF-8"}, "en"), "de_DE.UTF-8:en");
    EXPECT_EQ(MessageLanguage::languageVariable({"fr", "de"}, "de"), "fr:de");
    EXPECT_EQ(MessageLanguage::languageVariable({}, "en"), "en");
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
