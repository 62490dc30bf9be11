// SPDX-License-Identifier: MIT
// A configuration file is whatever bytes are on disk when it is read. Each document here is
// either read or refused as a whole, and nothing else may happen: no other exception, no crash,
// no stack exhaustion, no runaway memory.
#include <gtest/gtest.h>

#include <random>

#include "menu_kit/config/config_file.h"

namespace FinderMenuKit {
namespace {

// The only two results the tests accept. Any other exception has no value here, so it passes
// through outcomeOf and fails the calling test.
enum class Outcome { read, refused };

Outcome outcomeOf(std::string_view document) {
    try {
        ConfigFile::read(document);
        return Outcome::read;
    } catch (const ConfigFile::ReadError&) {
        return Outcome::refused;
    }
}

// Fills flat runs of brackets, so a depth of a million costs no call stack here: nested(2, '[',
// ']', "1") gives [[1]].
std::string nested(std::size_t depth, char open, char close, std::string_view core = "") {
    std::string text(depth, open);
    text += core;
    text.append(depth, close);
    return text;
}

// {"apps": [element,element,...]} of about totalBytes.
std::string arrayOf(std::string_view element, std::size_t totalBytes) {
    std::string block;
    for (int i = 0; i < 1024; ++i) {
        block += element;
        block += ',';
    }
    std::string text = "{\"apps\": [";
    text.reserve(totalBytes + block.size() + element.size() + 4);
    // Whole blocks go in first, then single elements, each with its comma, while the text stays
    // below totalBytes. The last element has no comma, which keeps the array valid JSON. That
    // element and the closing "]}" carry the result past totalBytes by at most element.size() + 1
    // bytes.
    while (text.size() + block.size() < totalBytes)
        text += block;
    while (text.size() + element.size() + 1 < totalBytes) {
        text += element;
        text += ',';
    }
    text += element;
    text += "]}";
    return text;
}

TEST(ConfigFileBadInput, InvalidUTF8IsRefused) {
    // Bad bytes under an unknown key count too, since the whole document is checked. The last case
    // is a raw NUL inside a string; it needs the explicit length of 9 because the literal would
    // otherwise be cut at the NUL.
    const std::string cases[] = {
        "{\"disabledActions\": [\"\xFF\"]}",
        "{\"apps\": [{\"name\": \"\xC3\", \"bundleID\": \"b\", \"path\": \"/p\"}]}",
        "{\"unknown\": \"\xED\xA0\x80\"}",  // a surrogate encoded directly
        "{\"x\": \"\xC0\xAF\"}",            // overlong "/"
        "\xFF\xFE{}",
        std::string("{\"a\":\"\0\"}", 9),
    };
    for (const std::string& document : cases) {
        EXPECT_EQ(outcomeOf(document), Outcome::refused) << document;
    }
}

TEST(ConfigFileBadInput, NothingButWhitespaceMayFollowTheDocument) {
    using namespace std::string_literals;
    const std::string document = R"({"isEnabled": false})";
    // The s suffix keeps what follows a NUL. As a plain literal, "\0junk" would become an empty
    // tail and the document would read.
    for (const std::string& tail : {"\0"s, "\0junk"s, "\n\0{\"isEnabled\": true}"s, "x"s, "{}"s}) {
        EXPECT_EQ(outcomeOf(document + tail), Outcome::refused) << testing::PrintToString(tail);
    }
    // The fallback of isEnabled is true, so false shows that the value really came from the
    // document.
    EXPECT_FALSE(ConfigFile::read(document + " \n\t\r").isEnabled);
    EXPECT_FALSE(ConfigFile::tryRead(document + "\0junk"s));
}

TEST(ConfigFileBadInput, LoneSurrogateEscapesAreRefusedAndPairsRead) {
    for (const char* document :
         {R"({"disabledActions": ["\ud800"]})", R"({"disabledActions": ["\udc00"]})",
          R"({"disabledActions": ["\ud800x"]})", R"({"disabledActions": ["\ud800\ud800"]})"}) {
        EXPECT_EQ(outcomeOf(document), Outcome::refused) << document;
    }
    // The pair D83D DE00 combines to U+1F600, which UTF-8 encodes as the four bytes F0 9F 98 80.
    const FinderMenuConfig config = ConfigFile::read(R"({"disabledActions": ["\ud83d\ude00"]})");
    EXPECT_EQ(config.disabledActions, std::vector<std::string>{"\xF0\x9F\x98\x80"});
}

TEST(ConfigFileBadInput, NumbersBeyondSixtyFourBitsAreValuesOfTheWrongType) {
    // 18446744073709551616 is 2^64, one past the largest unsigned 64-bit integer. Each such number
    // costs only its own field: the action list falls back to empty, while the app stays and takes
    // true for showsInMenu.
    const FinderMenuConfig config = ConfigFile::read(
        R"({"isEnabled": 123456789012345678901234567890, "disabledActions": [18446744073709551616],
            "apps": [{"name": "A", "bundleID": "b", "path": "/p",
                      "showsInMenu": -99999999999999999999999}]})");
    EXPECT_TRUE(config.isEnabled);
    EXPECT_TRUE(config.disabledActions.empty());
    ASSERT_EQ(config.apps.size(), 1u);
    EXPECT_TRUE(config.apps[0].showsInMenu);
    // Beyond even a double: the text is no JSON number the reader can hold.
    for (const char* document : {R"({"isEnabled": 1e400})", R"({"x": -1e99999})"}) {
        EXPECT_EQ(outcomeOf(document), Outcome::refused) << document;
    }
}

TEST(ConfigFileBadInput, DeepNestingIsRefusedWithoutRecursion) {
    EXPECT_EQ(outcomeOf(nested(1'000'000, '[', ']')), Outcome::refused);
    // With an object at the top and about 2 million bytes, well under maxDocumentBytes, depth
    // alone is left as the reason to refuse.
    EXPECT_EQ(outcomeOf("{\"x\":" + nested(1'000'000, '[', ']') + "}"), Outcome::refused);
    std::string objects;
    for (int i = 0; i < 200'000; ++i)
        objects += "{\"a\":";
    objects += "1" + std::string(200'000, '}');
    EXPECT_EQ(outcomeOf(objects), Outcome::refused);
    // Unbalanced: only opening brackets.
    EXPECT_EQ(outcomeOf(std::string(1'000'000, '[')), Outcome::refused);

    // Up to the limit a document still reads, and brackets inside strings do not count.
    const std::size_t inner = ConfigFile::maxNestingDepth - 1;
    EXPECT_EQ(outcomeOf("{\"x\":" + nested(inner, '[', ']') + "}"), Outcome::read);
    EXPECT_EQ(outcomeOf("{\"x\":" + nested(inner + 1, '[', ']') + "}"), Outcome::refused);
    const std::string brackets = "{\"x\": \"" + std::string(100'000, '[') + "\\\"\"}";
    EXPECT_EQ(outcomeOf(brackets), Outcome::read);
}

// How long the refusal takes is measured in bench/config_file_bench.cpp.
TEST(ConfigFileBadInput, HugeDocumentsAreRefusedAtOnceAndLargeOnesRead) {
    EXPECT_EQ(outcomeOf(arrayOf("0", 100'000'000)), Outcome::refused);

    // Just under the bound, a list of non-objects is read as a whole and falls back.
    const std::string large =
        arrayOf('"' + std::string(62, 'a') + '"', ConfigFile::maxDocumentBytes - 100);
    // The element is 64 bytes long, so arrayOf overshoots its target by at most 65 of the 100
    // bytes held back.
    ASSERT_LE(large.size(), ConfigFile::maxDocumentBytes);
    const FinderMenuConfig config = ConfigFile::read(large);
    EXPECT_TRUE(config.apps.empty());
}

TEST(ConfigFileBadInput, MutatedDocumentsAreReadOrRefusedNeverAnythingElse) {
    const std::string seed = R"({"isEnabled": true, "disabledActions": ["openWith", "x"],
      "apps": [{"id": "0F8FAD5B-D9CB-469F-A165-70867728950E", "name": "Zed", "bundleID": "z",
                "path": "/z", "arguments": ["{file}"], "environment": {"A": "\u00e9"},
                "showsInMenu": false}],
      "newFileTypes": [{"builtin": "word", "templatePath": "/t"}, {}],
      "directories": [{"name": "D", "path": "/d", "symbol": "s"}]})";
    const char alphabet[] = "{}[]\",:\\u0aeE-+.ntf \xFF\xC3\xED\x80";
    // A fixed seed and plain remainders instead of a library distribution give the same documents
    // on every run, so a failure can be repeated.
    std::mt19937 random(20240611);
    int read = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string document = seed;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % document.size();
            // The subtraction leaves out the NUL that ends the literal.
            const char c = alphabet[random() % (sizeof alphabet - 1)];
            switch (random() % 3) {
                case 0:
                    document[at] = c;
                    break;
                case 1:
                    document.insert(at, 1, c);
                    break;
                default:
                    document.erase(at, 1 + random() % 8);
                    break;
            }
            // The next edit computes random() % document.size(), so the size must not be zero.
            if (document.empty())
                document = "{";
        }
        // Anything but a ReadError escaping read() fails the test.
        if (outcomeOf(document) == Outcome::read) {
            ++read;
            // Whatever was read must also survive a round trip. Text that is not UTF-8, if read()
            // let it through, would show up here as a WriteError.
            EXPECT_NO_THROW(ConfigFile::read(ConfigFile::write(ConfigFile::read(document))));
        }
        EXPECT_NO_THROW(ConfigFile::tryRead(document));
    }
    EXPECT_GT(read, 0) << "the mutations should leave some documents readable";
}

}  // namespace
}  // namespace FinderMenuKit
