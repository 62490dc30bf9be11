// SPDX-License-Identifier: MIT
#include "linux/compiled_catalogue.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "linux/message_catalogue.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneLinux {
namespace {

using namespace std::string_literals;
using FinderMenuKit::Testing::TemporaryDirectory;
using Entries = std::vector<std::pair<std::string, std::string>>;

// A compiled catalogue as msgfmt lays it out (header, two tables of length and offset, the
// strings, each followed by a NUL), in either byte order. The hash table is left out, as msgfmt
// itself may, since the reader does not use it.
std::string compiled(Entries entries, bool bigEndian = false) {
    // msgfmt writes the keys in order, which the reader relies on.
    std::sort(entries.begin(), entries.end());
    std::string bytes;
    auto word = [&bytes, bigEndian](std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>(value >> (8 * (bigEndian ? 3 - i : i))));
    };
    const auto count = static_cast<std::uint32_t>(entries.size());
    const std::uint32_t keys = 28;
    const std::uint32_t translations = keys + 8 * count;
    std::uint32_t next = translations + 8 * count;
    word(0x950412de);
    word(0);
    word(count);
    word(keys);
    word(translations);
    word(0);
    word(next);
    std::string strings;
    for (const bool translation : {false, true}) {
        for (const auto& entry : entries) {
            const std::string& text = translation ? entry.second : entry.first;
            word(static_cast<std::uint32_t>(text.size()));
            word(next);
            strings += text;
            strings.push_back('\0');
            next += static_cast<std::uint32_t>(text.size()) + 1;
        }
    }
    return bytes + strings;
}

const std::string kRussianHeader =
    "Content-Type: text/plain; charset=UTF-8\n"
    "Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
    "(n%100<10 || n%100>=20) ? 1 : 2);\n";

const Entries kRussian = {
    {"", kRussianHeader},
    {"取消", "Отмена"},
    {"已删除 %s 个项目。\0已删除 %s 个项目。"s,
     "Удалён %s объект.\0Удалено %s объекта.\0"
     "Удалено %s объектов."s},
    // msgfmt keeps an untranslated entry only when asked to; it must still read as none.
    {"未翻译", ""},
};

TEST(CompiledCatalogueTest, ReadsTextsAndPluralFormsInEitherByteOrder) {
    for (const bool bigEndian : {false, true}) {
        const auto catalogue = CompiledCatalogue::parse(compiled(kRussian, bigEndian));
        ASSERT_TRUE(catalogue) << catalogue.reason();
        EXPECT_EQ(catalogue->find("取消"), "Отмена");
        EXPECT_EQ(catalogue->find("未翻译"), std::nullopt);
        EXPECT_EQ(catalogue->find("没有这个键"), std::nullopt);
        EXPECT_EQ(catalogue->find(""), std::nullopt);
        // Settings hand the translations to GTK as C strings.
        EXPECT_EQ(catalogue->find("取消")->data()[catalogue->find("取消")->size()], '\0');
        EXPECT_EQ(catalogue->pluralRule().count(), 3u);
        const std::pair<unsigned long, const char*> counts[] = {
            {1, "Удалён %s объект."},     {3, "Удалено %s объекта."}, {5, "Удалено %s объектов."},
            {11, "Удалено %s объектов."}, {21, "Удалён %s объект."},  {22, "Удалено %s объекта."}};
        for (const auto& [count, expected] : counts) {
            EXPECT_EQ(catalogue->findPlural("已删除 %s 个项目。", count), expected) << count;
        }
    }
}

TEST(CompiledCatalogueTest, ADamagedFileIsRefusedWhereverItEnds) {
    const std::string whole = compiled(kRussian);
    // Every cut short of the whole file loses a table entry or a string: none reads, none
    // reads past the end (the sanitizer presets would say so).
    for (std::size_t size = 0; size + 1 < whole.size(); ++size)
        EXPECT_FALSE(CompiledCatalogue::parse(whole.substr(0, size))) << size;

    std::string badMagic = whole;
    badMagic[0] = 'x';
    EXPECT_FALSE(CompiledCatalogue::parse(badMagic));
    std::string nextRevision = whole;
    nextRevision[6] = 1;
    EXPECT_FALSE(CompiledCatalogue::parse(nextRevision));
    std::string hugeCount = whole;
    hugeCount[11] = '\x7f';
    EXPECT_FALSE(CompiledCatalogue::parse(hugeCount));
    // A string that claims to run past the end.
    std::string longString = whole;
    longString[28 + 8 + 3] = '\x7f';
    EXPECT_FALSE(CompiledCatalogue::parse(longString));
    EXPECT_FALSE(
        CompiledCatalogue::parse(compiled({{"", "Plural-Forms: nplurals=2; plural=(n;\n"}})));
    EXPECT_FALSE(CompiledCatalogue::read("/nonexistent/korvane-test.mo"));
}

std::function<const char*(const char*)> environment(std::string lang) {
    return [lang = std::move(lang)](const char* name) -> const char* {
        return std::string_view(name) == "LANG" ? lang.c_str() : nullptr;
    };
}

// The catalogue chosen is the one read; a damaged one gives way to English.
TEST(CompiledCatalogueTest, AMessageCatalogueShowsTheChosenLanguageOrTheKeys) {
    TemporaryDirectory dir;
    dir.write("ru/LC_MESSAGES/korvane-test.mo", compiled(kRussian));
    dir.write("en/LC_MESSAGES/korvane-test.mo", compiled({{"取消", "Cancel"}}));
    dir.write("de/LC_MESSAGES/korvane-test.mo", "not a catalogue");
    struct Case {
        const char* lang;
        std::optional<std::string> language;
        const char* cancel;
        const char* deletedFive;
    };
    const Case cases[] = {
        {"ru_RU.UTF-8", "ru_RU.UTF-8", "Отмена", "Удалено %s объектов."},
        {"C.UTF-8", "en", "Cancel", "已删除 %s 个项目。"},
        {"zh_CN.UTF-8", std::nullopt, "取消", "已删除 %s 个项目。"},
        {"de_DE.UTF-8", "en", "Cancel", "已删除 %s 个项目。"},
    };
    for (const Case& c : cases) {
        const MessageCatalogue catalogue("korvane-test", dir.path(), environment(c.lang));
        EXPECT_EQ(catalogue.language(), c.language) << c.lang;
        EXPECT_EQ(catalogue.text("取消"), c.cancel) << c.lang;
        EXPECT_EQ(catalogue.plural("已删除 %s 个项目。", "已删除 %s 个项目。", 5), c.deletedFive)
            << c.lang;
        EXPECT_EQ(catalogue.text(""), "") << c.lang;
    }
}

// A catalogue of `count` entries whose keys and translations are the table entries `texts` gives
// for each index (length, offset from the start of `strings`).
std::string laidOut(
    std::uint32_t count,
    const std::function<std::pair<std::uint32_t, std::uint32_t>(std::uint32_t, bool)>& texts,
    const std::string& strings) {
    std::string bytes;
    auto word = [&bytes](std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>(value >> (8 * i)));
    };
    const std::uint32_t keys = 28;
    const std::uint32_t translations = keys + 8 * count;
    const std::uint32_t stringsStart = translations + 8 * count;
    for (const std::uint32_t value : {0x950412deu, 0u, count, keys, translations, 0u, stringsStart})
        word(value);
    for (const bool translation : {false, true}) {
        for (std::uint32_t i = 0; i < count; ++i) {
            const auto [length, offset] = texts(i, translation);
            word(length);
            word(stringsStart + offset);
        }
    }
    return bytes + strings;
}

std::string withPluralForms(const std::string& forms) {
    return compiled({{"", "Plural-Forms: " + forms + "\n"},
                     {"取消", "Abbrechen"},
                     {"已删除 %s 个项目。\0已删除 %s 个项目。"s,
                      "%s Objekt gelöscht.\0%s Objekte gelöscht."s}});
}

// Catalogues as a program of the user could leave them, in the language the user asked for: none
// stops or grows the program that reads it, and each gives way to English with one reason.
TEST(CompiledCatalogueTest, AHostileCatalogueCostsItsSizeAtMostAndGivesWayToEnglish) {
    const std::string german = withPluralForms("nplurals=2; plural=(n != 1);");
    std::string offsetOutside = german;
    offsetOutside[28 + 8 + 4 + 3] = '\x7f';
    std::string hugeCount = german;
    hugeCount.replace(8, 4, "\xff\xff\xff\xff");

    // 10,000 keys that share one 64 KiB translation: 308 KiB that would be 640 MB as copies.
    const std::string shared(65536, 'x');
    std::string keys;
    for (int i = 0; i < 10000; ++i) {
        char key[8];
        std::snprintf(key, sizeof key, "k%05d", i);
        keys.append(key, 7);
    }
    const std::string amplified = laidOut(
        10000,
        [](std::uint32_t i, bool translation) -> std::pair<std::uint32_t, std::uint32_t> {
            return translation ? std::pair{65536u, 0u} : std::pair{6u, 65537u + 7 * i};
        },
        shared + '\0' + keys);

    std::string chain = "n";
    for (int i = 1; i < 100000; ++i)
        chain += "+n";
    const std::string nesting = std::string(100000, '(') + "n" + std::string(100000, ')');
    const std::string outOfOrder = laidOut(
        2,
        [](std::uint32_t i, bool translation) -> std::pair<std::uint32_t, std::uint32_t> {
            return {1, (translation ? 4 : 0) + 2 * i};
        },
        "b\0a\0B\0A\0"s);

    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"truncated", german.substr(0, german.size() / 2)},
        {"a text's offset outside the file", offsetOutside},
        {"a count of 4,294,967,295 entries", hugeCount},
        {"10,000 entries sharing one 64 KiB translation", amplified},
        {"keys out of order", outOfOrder},
        {"a Plural-Forms chain of 100,000 terms",
         withPluralForms("nplurals=2; plural=" + chain + ";")},
        {"a Plural-Forms nested 100,000 deep",
         withPluralForms("nplurals=2; plural=" + nesting + ";")},
        {"a division by zero", withPluralForms("nplurals=2; plural=n/0;")},
        {"a modulo by zero", withPluralForms("nplurals=2; plural=(n%0);")},
        {"sparse, 4 GiB", german},
    };
    const std::string english = compiled({{"取消", "Cancel"}});
    for (const Case& c : cases) {
        TemporaryDirectory dir;
        dir.write("en/LC_MESSAGES/korvane-test.mo", english);
        const std::string file = dir.write("de/LC_MESSAGES/korvane-test.mo", c.bytes);
        if (std::string_view(c.name) == "sparse, 4 GiB") {
            ASSERT_EQ(::truncate(file.c_str(), off_t{4} << 30), 0);
        }
        const MessageCatalogue catalogue("korvane-test", dir.path(), environment("de_DE.UTF-8"));
        EXPECT_EQ(catalogue.language(), "en") << c.name;
        EXPECT_EQ(catalogue.text("取消"), "Cancel") << c.name;
        EXPECT_EQ(catalogue.plural("已删除 %s 个项目。", "已删除 %s 个项目。", 2),
                  "已删除 %s 个项目。")
            << c.name;
        EXPECT_FALSE(catalogue.reading().ok()) << c.name;
        // What is held is the English file, not anything the damaged one claimed.
        EXPECT_LE(catalogue.bytesHeld(), english.size()) << c.name;
    }

    // A divisor that is zero at one count only, and the longest chain allowed, are rules: the
    // catalogue is used and that count takes the first form.
    for (const std::string& forms :
         {"nplurals=2; plural=n%(n-3)!=0;"s,
          "nplurals=2; plural=" + chain.substr(0, 2 * PluralRule::kMaximumTerms - 3) + "==0;"}) {
        TemporaryDirectory dir;
        dir.write("de/LC_MESSAGES/korvane-test.mo", withPluralForms(forms));
        const MessageCatalogue catalogue("korvane-test", dir.path(), environment("de_DE.UTF-8"));
        EXPECT_EQ(catalogue.language(), "de_DE.UTF-8") << forms;
        EXPECT_TRUE(catalogue.reading().ok()) << forms;
        EXPECT_EQ(catalogue.plural("已删除 %s 个项目。", "已删除 %s 个项目。", 3),
                  "%s Objekt gelöscht.")
            << forms;
    }
}

}  // namespace
}  // namespace KorvaneLinux
