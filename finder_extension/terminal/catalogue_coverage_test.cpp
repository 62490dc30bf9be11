// SPDX-License-Identifier: MIT
// Every catalogue must cover every text a user can see: the menu titles the planner makes, the
// action and new-file titles, the messages of delete protection, every text the extension looks
// up itself, and every text of the host; each translated, each text with a count in every plural
// form of its language. A key missing from any language fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "finder_extension/platform/linux/gettext_localization.h"
#include "linux/message_catalogue.h"
#include "linux/testing/po_file.h"
#include "menu_kit/config/external_app_preset.h"
#include "menu_kit/config/finder_action_id.h"
#include "menu_kit/config/finder_menu_config.h"
#include "menu_kit/config/new_file_type.h"
#include "menu_kit/files/delete_protection.h"
#include "menu_kit/planning/finder_menu_spec.h"

namespace KorvaneFinderSync {
namespace {

using namespace FinderMenuKit;
using KorvaneLinux::Testing::PoFile;
using KorvaneLinux::Testing::readPoFile;
using KorvaneLinux::Testing::unescaped;

std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every key the extension's own code looks up: the literals it hands to its localization.
std::set<std::string> extensionKeys() {
    std::set<std::string> keys;
    const std::regex lookup(R"re(\bl_\(\s*"((?:[^"\\]|\\.)*)"\s*\))re");
    for (const auto& file : std::filesystem::directory_iterator(
             std::filesystem::path(KV_SOURCE_DIR) / "finder_extension" / "src")) {
        const auto name = file.path().filename().string();
        if (file.path().extension() != ".cpp" || name.ends_with("_test.cpp"))
            continue;
        const std::string source = readWhole(file.path());
        for (std::sregex_iterator it(source.begin(), source.end(), lookup), end; it != end; ++it)
            keys.insert(unescaped((*it)[1]));
    }
    return keys;
}

// Every title key the planner can produce from the built-in records.
std::set<std::string> plannedKeys() {
    std::set<std::string> keys;
    auto config = FinderMenuConfig::defaultConfiguration();
    for (const auto id : allActionIDs)
        config.setEnabled(true, id);
    const std::vector<std::vector<std::string>> selections = {{}, {"/a/x"}, {"/a/x", "/a/y"}};
    for (const auto& selection : selections) {
        for (const bool running : {false, true}) {
            for (const bool flag : {false, true}) {
                FinderMenuContext context;
                context.selectedPaths = selection;
                context.targetPath = "/a";
                context.hostIsRunning = running;
                context.holdsOption = flag;
                context.selectionContainsHidden = flag;
                context.containerHasHiddenItems = flag;
                const auto spec = FinderMenuSpec::build(config, context);
                for (const auto* list : {&spec.items, &spec.openWith, &spec.newFile,
                                         &spec.directories, &spec.trailing}) {
                    for (const auto& item : *list)
                        if (!item.isSeparator)
                            keys.insert(item.title.key());
                }
            }
        }
    }
    for (const auto id : allActionIDs)
        keys.insert(std::string(titleKey(id)));
    for (const auto builtin : allBuiltins)
        keys.insert(std::string(titleKey(builtin)));
    for (const auto reason : DeleteProtection::allCases)
        keys.insert(std::string(DeleteProtection::messageKey(reason)));
    // Names of known applications become menu titles; those not in Latin letters translate.
    for (const auto& preset : allPresets()) {
        if (std::any_of(preset.name.begin(), preset.name.end(),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            keys.insert(preset.name);
    }
    return keys;
}

// Every key the host hands to one of `lookups`.
std::set<std::string> hostLookups(const std::string& lookups) {
    std::set<std::string> keys;
    const std::regex lookup(R"re(\b(?:)re" + lookups + R"re()\(\s*"((?:[^"\\]|\\.)*)")re");
    for (const auto& file : std::filesystem::directory_iterator(
             std::filesystem::path(KV_SOURCE_DIR) / "host" / "src")) {
        const auto name = file.path().filename().string();
        if (file.path().extension() != ".cpp" || name.ends_with("_test.cpp"))
            continue;
        const std::string source = readWhole(file.path());
        for (std::sregex_iterator it(source.begin(), source.end(), lookup), end; it != end; ++it)
            keys.insert(unescaped((*it)[1]));
    }
    return keys;
}

// The host's texts, the titles of what it tells, and the messages of delete protection that it
// shows.
std::set<std::string> hostKeys() {
    auto keys = hostLookups("HostText::(?:localized|format)|tell");
    for (const auto reason : DeleteProtection::allCases)
        keys.insert(std::string(DeleteProtection::messageKey(reason)));
    return keys;
}

// The host's texts that show a count, and so have plural forms.
std::set<std::string> hostCountedKeys() {
    return hostLookups("HostText::counted");
}

std::multiset<std::string> placeholders(const std::string& text) {
    const std::regex placeholder(R"(%(@|lld|ld|lu|d|s))");
    std::multiset<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
        found.insert(it->str());
    return found;
}

std::filesystem::path poFolder(const std::string& domain) {
    const auto po = std::filesystem::path(KV_SOURCE_DIR) / "po";
    return domain == "korvane-finder-sync" ? po
           : domain == "korvane-host"      ? po / "host"
                                           : po / domain;
}

// The languages of a domain's catalogues: their file names.
std::vector<std::string> languages(const std::string& domain) {
    std::vector<std::string> found;
    for (const auto& file : std::filesystem::directory_iterator(poFolder(domain))) {
        if (file.path().extension() == ".po")
            found.push_back(file.path().stem().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Every catalogue of `domain` has every key, translated, and a text with a count in exactly the
// forms its language has; and no entry that nothing shows.
void expectCompleteCatalogues(const std::string& domain, const std::set<std::string>& keys,
                              const std::set<std::string>& countedKeys) {
    std::set<std::string> all = keys;
    all.insert(countedKeys.begin(), countedKeys.end());
    for (const auto& language : languages(domain)) {
        const PoFile file = readPoFile(poFolder(domain) / (language + ".po"));
        const std::string where = domain + " " + language + ": ";
        EXPECT_EQ(file.unreadable, std::vector<std::string>{}) << where;
        EXPECT_NE(file.header.find("Language: " + language + "\n"), std::string::npos) << where;
        const auto forms = file.pluralCount();
        ASSERT_TRUE(forms) << where << "no Plural-Forms";
        for (const auto& key : all) {
            const auto entry = file.entries.find(key);
            if (entry == file.entries.end()) {
                ADD_FAILURE() << where << "no entry for \"" << key << "\"";
                continue;
            }
            const bool counted = countedKeys.contains(key);
            EXPECT_EQ(entry->second.plural, counted) << where << key;
            EXPECT_EQ(entry->second.translations.size(), counted ? *forms : 1u) << where << key;
            for (const auto& translation : entry->second.translations)
                EXPECT_FALSE(translation.empty()) << where << "untranslated \"" << key << "\"";
        }
        for (const auto& entry : file.entries)
            EXPECT_TRUE(all.contains(entry.first))
                << where << "\"" << entry.first << "\" is shown nowhere";
    }
}

TEST(CatalogueCoverageTest, EveryCatalogueTranslatesEveryUserVisibleText) {
    const auto fromExtension = extensionKeys();
    // The lookups are found at all, so the scan cannot silently go stale.
    EXPECT_GE(fromExtension.size(), 10u);
    std::set<std::string> keys = plannedKeys();
    keys.insert(fromExtension.begin(), fromExtension.end());
    expectCompleteCatalogues("korvane-finder-sync", keys, {});

    const auto fromHost = hostKeys();
    EXPECT_GE(fromHost.size(), 30u);
    EXPECT_GE(hostCountedKeys().size(), 2u);
    expectCompleteCatalogues("korvane-host", fromHost, hostCountedKeys());

    // The menu and the host speak the same languages, so that a click's answer reads like the menu.
    EXPECT_EQ(languages("korvane-finder-sync"), languages("korvane-host"));
    EXPECT_EQ(languages("korvane-settings"), languages("korvane-host"));
}

TEST(CatalogueCoverageTest, TranslationsKeepTheirPlaceholders) {
    for (const std::string domain : {"korvane-finder-sync", "korvane-host", "korvane-settings"}) {
        for (const auto& language : languages(domain)) {
            const PoFile file = readPoFile(poFolder(domain) / (language + ".po"));
            for (const auto& [key, entry] : file.entries) {
                for (const auto& translation : entry.translations)
                    EXPECT_EQ(placeholders(translation), placeholders(key))
                        << domain << " " << language << ": " << key;
            }
        }
    }
}

// Each desktop entry's Name and Comment, where they are translated at all, are translated into
// every language the programs speak.
TEST(CatalogueCoverageTest, TheDesktopEntriesSpeakEveryLanguageOfTheCatalogues) {
    const auto root = std::filesystem::path(KV_SOURCE_DIR);
    const std::vector<std::filesystem::path> entries = {
        root / "host/data/com.velbrook.korvane.desktop",
        root / "host/data/autostart/com.velbrook.korvane.desktop",
        root / "settings/data/com.velbrook.korvane-settings.desktop"};
    const std::regex line(R"(^([A-Za-z]+)(?:\[([A-Za-z_@]+)\])?=(.*)$)");
    for (const auto& path : entries) {
        std::map<std::string, std::map<std::string, std::string>> values;
        std::istringstream in(readWhole(path));
        for (std::string text; std::getline(in, text);) {
            std::smatch match;
            if (std::regex_match(text, match, line))
                values[match[1]][match[2]] = match[3];
        }
        EXPECT_TRUE(values["Comment"].contains("zh_CN")) << path;
        for (const auto& [key, byLanguage] : values) {
            if (!byLanguage.contains("zh_CN"))
                continue;
            for (const auto& language : languages("korvane-host")) {
                if (language == "en")
                    continue;
                const auto value = byLanguage.find(language);
                EXPECT_TRUE(value != byLanguage.end() && !value->second.empty())
                    << path.filename() << " " << key << "[" << language << "]";
            }
        }
    }
}

// The environment of one case, and nothing inherited.
KorvaneLinux::MessageLanguage::Lookup environment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

TEST(CatalogueCoverageTest, TheCompiledCatalogueTranslatesAndGivesUnknownKeysBack) {
    GettextLocalization localization(KV_BUILD_LOCALEDIR, environment({{"LANG", "en_US.UTF-8"}}));
    EXPECT_EQ(localization.localizedString("拷贝路径"), "Copy Path");
    EXPECT_EQ(localization.localizedString("隐藏「%@」"), "Hide “%@”");
    EXPECT_EQ(localization.localizedString("没有这个键"), "没有这个键");
    EXPECT_EQ(localization.localizedString(""), "");
}

// The extension and the host choose alike, from the environment alone: a language with a
// catalogue gets it, Chinese the source texts, the C locale and every other language English;
// and the host's counts take their language's plural forms.
TEST(CatalogueCoverageTest, TheExtensionAndTheHostSpeakTheSameLanguage) {
    const char* question = "要永久删除 %s 个项目吗？";
    using Forms = std::vector<std::string>;
    const Forms english = {"Delete %s item permanently?", "Delete %s items permanently?",
                           "Delete %s items permanently?"};
    const Forms keys = {question, question, question};
    struct Case {
        std::map<std::string, std::string> variables;
        const char* copyPath;
        const char* cancel;
        // The deletion question for 1, 3 and 5 items.
        Forms questions;
    };
    const Case cases[] = {
        {{{"LANG", "de_DE.UTF-8"}},
         "Pfad kopieren",
         "Abbrechen",
         {"%s Objekt endgültig löschen?", "%s Objekte endgültig löschen?",
          "%s Objekte endgültig löschen?"}},
        {{{"LC_MESSAGES", "fr_CA.UTF-8"}, {"LANG", "de_DE.UTF-8"}},
         "Copier le chemin",
         "Annuler",
         {"Supprimer définitivement %s élément\u00a0?",
          "Supprimer définitivement %s éléments\u00a0?",
          "Supprimer définitivement %s éléments\u00a0?"}},
        {{{"LC_ALL", "ru_RU.UTF-8"}},
         "Копировать путь",
         "Отмена",
         {"Удалить %s объект безвозвратно?", "Удалить %s объекта безвозвратно?",
          "Удалить %s объектов безвозвратно?"}},
        {{{"LANGUAGE", "ko:ja"}, {"LANG", "fr_FR.UTF-8"}},
         "パスをコピー",
         "キャンセル",
         {"%s 個の項目を完全に削除しますか？", "%s 個の項目を完全に削除しますか？",
          "%s 個の項目を完全に削除しますか？"}},
        {{{"LANG", "pt_PT.UTF-8"}}, "Copy Path", "Cancel", english},
        {{{"LANG", "ko_KR.UTF-8"}}, "Copy Path", "Cancel", english},
        {{{"LANG", "C"}}, "Copy Path", "Cancel", english},
        {{}, "Copy Path", "Cancel", english},
        // LANGUAGE does not count in the C locale, C.UTF-8 included, whichever C library runs.
        {{{"LANGUAGE", "de"}, {"LC_ALL", "C.UTF-8"}}, "Copy Path", "Cancel", english},
        {{{"LANG", "zh_CN.UTF-8"}}, "拷贝路径", "取消", keys},
        {{{"LANGUAGE", "zh_TW:de"}, {"LANG", "de_DE.UTF-8"}}, "拷贝路径", "取消", keys},
    };
    for (const Case& c : cases) {
        const auto lookup = environment(c.variables);
        const std::string which =
            c.variables.empty() ? "(nothing set)" : c.variables.begin()->second;
        GettextLocalization extension(KV_BUILD_LOCALEDIR, lookup);
        const KorvaneLinux::MessageCatalogue host("korvane-host", KV_BUILD_LOCALEDIR, lookup);
        EXPECT_EQ(extension.localizedString("拷贝路径"), c.copyPath) << which;
        EXPECT_EQ(host.text("取消"), c.cancel) << which;
        const unsigned long numbers[] = {1, 3, 5};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(host.plural(question, question, numbers[i]), c.questions[i])
                << which << " " << numbers[i];
    }
}

}  // namespace
}  // namespace KorvaneFinderSync
