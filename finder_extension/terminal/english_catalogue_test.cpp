// The English catalogue must cover every text a user can see: the menu titles the planner
// makes, the action and new-file titles, the messages of delete protection, and every text the
// extension looks up itself. A key without an English entry fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "finder_extension/platform/linux/gettext_localization.h"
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

// msgid → msgstr of a PO file, continuation lines joined; the header entry left out.
std::map<std::string, std::string> readCatalogue(const std::filesystem::path& path) {
    std::map<std::string, std::string> entries;
    std::istringstream in(readWhole(path));
    std::string msgid, msgstr, *current = nullptr;
    auto flush = [&] {
        if (current != nullptr && !msgid.empty())
            entries[msgid] = msgstr;
        msgid.clear();
        msgstr.clear();
        current = nullptr;
    };
    const std::regex quoted(R"re(^(msgid|msgstr)?\s*"((?:[^"\\]|\\.)*)"\s*$)re");
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (!std::regex_match(line, match, quoted)) {
            if (line.empty() || line[0] == '#')
                continue;
            ADD_FAILURE() << "unreadable catalogue line: " << line;
            continue;
        }
        if (match[1] == "msgid") {
            flush();
            current = &msgid;
        } else if (match[1] == "msgstr") {
            current = &msgstr;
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

std::multiset<std::string> placeholders(const std::string& text) {
    const std::regex placeholder(R"(%(@|lld|ld|lu|d|s))");
    std::multiset<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
        found.insert(it->str());
    return found;
}

const auto catalogue = readCatalogue(std::filesystem::path(KV_SOURCE_DIR) / "po" / "en.po");

TEST(EnglishCatalogueTest, EveryUserVisibleTextHasAnEnglishEntry) {
    const auto fromExtension = extensionKeys();
    // The extension's lookups are found at all, so the scan cannot silently go stale.
    EXPECT_GE(fromExtension.size(), 10u);
    std::set<std::string> keys = plannedKeys();
    keys.insert(fromExtension.begin(), fromExtension.end());
    for (const auto& key : keys) {
        const auto entry = catalogue.find(key);
        EXPECT_TRUE(entry != catalogue.end() && !entry->second.empty())
            << "no English entry for \"" << key << "\"";
    }
}

TEST(EnglishCatalogueTest, TranslationsKeepTheirPlaceholders) {
    for (const auto& [key, translation] : catalogue)
        EXPECT_EQ(placeholders(translation), placeholders(key)) << key;
}

TEST(EnglishCatalogueTest, TheCompiledCatalogueTranslatesAndGivesUnknownKeysBack) {
    GettextLocalization::adoptUserLocale();
    setenv("LANGUAGE", "en", 1);
    GettextLocalization localization(KV_BUILD_LOCALEDIR);
    EXPECT_EQ(localization.localizedString("拷贝路径"), "Copy Path");
    EXPECT_EQ(localization.localizedString("隐藏「%@」"), "Hide “%@”");
    EXPECT_EQ(localization.localizedString("没有这个键"), "没有这个键");
    EXPECT_EQ(localization.localizedString(""), "");
    unsetenv("LANGUAGE");
}

}  // namespace
}  // namespace KorvaneFinderSync
