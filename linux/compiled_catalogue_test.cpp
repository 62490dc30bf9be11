// SPDX-License-Identifier: MIT
#include "linux/compiled_catalogue.h"

#include <gtest/gtest.h>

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
std::string compiled(const Entries& entries, bool bigEndian = false) {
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
        ASSERT_NE(catalogue->find("取消"), nullptr);
        EXPECT_EQ(*catalogue->find("取消"), "Отмена");
        EXPECT_EQ(catalogue->find("未翻译"), nullptr);
        EXPECT_EQ(catalogue->find("没有这个键"), nullptr);
        EXPECT_EQ(catalogue->pluralRule().count(), 3u);
        const std::pair<unsigned long, const char*> counts[] = {
            {1, "Удалён %s объект."},     {3, "Удалено %s объекта."}, {5, "Удалено %s объектов."},
            {11, "Удалено %s объектов."}, {21, "Удалён %s объект."},  {22, "Удалено %s объекта."}};
        for (const auto& [count, expected] : counts) {
            const std::string* form = catalogue->findPlural("已删除 %s 个项目。", count);
            ASSERT_NE(form, nullptr) << count;
            EXPECT_EQ(*form, expected) << count;
        }
    }
}

TEST(CompiledCatalogueTest, ADamagedFileIsRefusedWhereverItEnds) {
    const std::string whole = compiled(kRussian);
    // Every cut short of the whole file loses a table entry or a string: none reads, none
    // reads past the end (the sanitizer presets would say so).
    for (std::size_t size = 0; size + 1 < whole.size(); ++size)
        EXPECT_FALSE(CompiledCatalogue::parse(std::string_view(whole).substr(0, size))) << size;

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

}  // namespace
}  // namespace KorvaneLinux
