// The English catalogues must cover every text a user can see: the menu titles the planner
// makes, the action and new-file titles, the messages of delete protection, every text the
// extension looks up itself, and every text of the host. A key without an English entry fails
// here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "finder_extension/platform/linux/gettext_localization.h"
#include "linux/message_catalogue.h"
#include "linux/testing/environment_override.h"
#include "menu_kit/config/external_app_preset.h"
#include "menu_kit/config/finder_action_id.h"
#include "menu_kit/config/finder_menu_config.h"
#include "menu_kit/config/new_file_type.h"
#include "menu_kit/files/delete_protection.h"
#include "menu_kit/planning/finder_menu_spec.h"

namespace KorvaneFinderSync {
namespace {

using namespace FinderMenuKit;

std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of a C or PO string literal's inside, escapes resolved.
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

// msgid → its msgstr (or its msgstr[N], one per plural form) of a PO file, continuation lines
// joined; the header entry left out.
using Catalogue = std::map<std::string, std::vector<std::string>>;

Catalogue readCatalogue(const std::filesystem::path& path) {
    Catalogue entries;
    std::istringstream in(readWhole(path));
    std::string msgid;
    std::vector<std::string> translations;
    std::string* current = nullptr;
    std::string ignored;
    auto flush = [&] {
        if (!msgid.empty())
            entries[msgid] = translations;
        msgid.clear();
        translations.clear();
        current = nullptr;
    };
    const std::regex quoted(
        R"re(^(msgid|msgid_plural|msgstr(?:\[[0-9]+\])?)?\s*"((?:[^"\\]|\\.)*)"\s*$)re");
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (!std::regex_match(line, match, quoted)) {
            if (line.empty() || line[0] == '#')
                continue;
            ADD_FAILURE() << "unreadable catalogue line: " << line;
            continue;
        }
        const std::string keyword = match[1];
        if (keyword == "msgid") {
            flush();
            current = &msgid;
        } else if (keyword == "msgid_plural") {
            // The plural key of a Chinese text is the same text; only the forms count.
            ignored.clear();
            current = &ignored;
        } else if (keyword.starts_with("msgstr")) {
            translations.emplace_back();
            current = &translations.back();
        }
        if (current != nullptr)
            *current += unescaped(match[2]);
    }
    flush();
    return entries;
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

// Every key the host looks up: its texts, the titles of what it tells, and the messages of
// delete protection that it shows.
std::set<std::string> hostKeys() {
    std::set<std::string> keys;
    const std::regex lookup(
        R"re(\b(?:HostText::(?:localized|format|counted)|tell)\(\s*"((?:[^"\\]|\\.)*)")re");
    for (const auto& file : std::filesystem::directory_iterator(
             std::filesystem::path(KV_SOURCE_DIR) / "host" / "src")) {
        const auto name = file.path().filename().string();
        if (file.path().extension() != ".cpp" || name.ends_with("_test.cpp"))
            continue;
        const std::string source = readWhole(file.path());
        for (std::sregex_iterator it(source.begin(), source.end(), lookup), end; it != end; ++it)
            keys.insert(unescaped((*it)[1]));
    }
    for (const auto reason : DeleteProtection::allCases)
        keys.insert(std::string(DeleteProtection::messageKey(reason)));
    return keys;
}

std::multiset<std::string> placeholders(const std::string& text) {
    const std::regex placeholder(R"(%(@|lld|ld|lu|d|s))");
    std::multiset<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
        found.insert(it->str());
    return found;
}

const auto catalogue = readCatalogue(std::filesystem::path(KV_SOURCE_DIR) / "po" / "en.po");
const auto hostCatalogue =
    readCatalogue(std::filesystem::path(KV_SOURCE_DIR) / "po" / "host" / "en.po");

void expectEnglishEntries(const std::set<std::string>& keys, const Catalogue& entries,
                          const char* which) {
    for (const auto& key : keys) {
        const auto entry = entries.find(key);
        const bool complete =
            entry != entries.end() && !entry->second.empty() &&
            std::none_of(entry->second.begin(), entry->second.end(),
                         [](const std::string& translation) { return translation.empty(); });
        EXPECT_TRUE(complete) << "no English entry in the " << which << " catalogue for \"" << key
                              << "\"";
    }
}

TEST(EnglishCatalogueTest, EveryUserVisibleTextHasAnEnglishEntry) {
    const auto fromExtension = extensionKeys();
    // The extension's lookups are found at all, so the scan cannot silently go stale.
    EXPECT_GE(fromExtension.size(), 10u);
    std::set<std::string> keys = plannedKeys();
    keys.insert(fromExtension.begin(), fromExtension.end());
    expectEnglishEntries(keys, catalogue, "extension's");

    const auto fromHost = hostKeys();
    EXPECT_GE(fromHost.size(), 30u);
    expectEnglishEntries(fromHost, hostCatalogue, "host's");
}

TEST(EnglishCatalogueTest, TranslationsKeepTheirPlaceholders) {
    for (const auto* entries : {&catalogue, &hostCatalogue}) {
        for (const auto& [key, translations] : *entries) {
            for (const auto& translation : translations)
                EXPECT_EQ(placeholders(translation), placeholders(key)) << key;
        }
    }
}

TEST(EnglishCatalogueTest, TheCompiledCatalogueTranslatesAndGivesUnknownKeysBack) {
    GettextLocalization::adoptUserLocale();
    KorvaneLinux::Testing::EnvironmentOverride environment;
    environment.set("LANGUAGE", "en");
    GettextLocalization localization(KV_BUILD_LOCALEDIR);
    EXPECT_EQ(localization.localizedString("拷贝路径"), "Copy Path");
    EXPECT_EQ(localization.localizedString("隐藏「%@」"), "Hide “%@”");
    EXPECT_EQ(localization.localizedString("没有这个键"), "没有这个键");
    EXPECT_EQ(localization.localizedString(""), "");
}

// Both sides choose alike: English for a language without a catalogue, the source texts for
// Chinese and for the C locale; and the host's counts take their plural forms.
TEST(EnglishCatalogueTest, TheExtensionAndTheHostSpeakTheSameLanguage) {
    GettextLocalization::adoptUserLocale();
    struct Case {
        const char* locale;
        bool english;
    };
    for (const Case c : {Case{"de_DE.UTF-8", true}, Case{"fr_CA", true}, Case{"zh_CN.UTF-8", false},
                         Case{"C.UTF-8", false}, Case{"C", false}}) {
        KorvaneLinux::Testing::EnvironmentOverride environment;
        environment.set("LANGUAGE", std::nullopt);
        environment.set("LC_ALL", std::nullopt);
        environment.set("LC_MESSAGES", std::nullopt);
        environment.set("LANG", c.locale);
        GettextLocalization extension(KV_BUILD_LOCALEDIR);
        const KorvaneLinux::MessageCatalogue host("korvane-host", KV_BUILD_LOCALEDIR);
        EXPECT_EQ(extension.localizedString("拷贝路径"), c.english ? "Copy Path" : "拷贝路径")
            << c.locale;
        EXPECT_EQ(host.text("取消"), c.english ? "Cancel" : "取消") << c.locale;
        const char* count = "要永久删除 %s 个项目吗？";
        EXPECT_EQ(host.plural(count, count, 1), c.english ? "Delete %s item permanently?" : count)
            << c.locale;
        EXPECT_EQ(host.plural(count, count, 3), c.english ? "Delete %s items permanently?" : count)
            << c.locale;
    }
}

}  // namespace
}  // namespace KorvaneFinderSync
