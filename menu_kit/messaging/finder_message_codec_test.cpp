// SPDX-License-Identifier: MIT
#include "menu_kit/messaging/finder_message_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "menu_kit/messaging/canonical_json_writer.h"

namespace FinderMenuKit {
namespace {

using Action = FinderClickPayload::Action;
using Kind = FinderMessage::Kind;
using FinderMessageCodec::decode;
using FinderMessageCodec::encode;
using FinderMessageCodec::EncodeError;
using FinderMessageCodec::encodeValue;

// Gives a payload with the least set: the optional itemID and targetPath stay absent, and both
// flags keep their default of false, which the first writing test spells out. Tests change single
// fields from there.
FinderClickPayload payload(std::vector<std::string> paths) {
    FinderClickPayload p;
    p.action = Action::setHidden;
    p.selectedPaths = std::move(paths);
    return p;
}

// An ack carries no payload here, and its mac stays empty until a test sets it.
FinderMessage ack(std::string id, std::int64_t timestampMs) {
    return FinderMessage(Kind::ack, std::nullopt, timestampMs, std::move(id));
}

// A message text with one field's JSON replaced; the other fields are valid.
std::string ackWithTimestamp(std::string_view timestampJSON) {
    // The value is pasted in as it stands, so a caller can pass a wrong type or text that is no
    // JSON at all, such as 05. A string has to bring its own quotes.
    return R"({"id":"A","kind":"ack","mac":"","timestampMs":)" + std::string(timestampJSON) + "}";
}

// Like ackWithTimestamp, but for the payload, which is also pasted in unquoted and unchecked. The
// empty mac does no harm, because decode has no key to check it with.
std::string clickWithPayload(std::string_view payloadJSON) {
    return R"({"id":"A","kind":"click","mac":"","payload":)" + std::string(payloadJSON) +
           R"(,"timestampMs":5})";
}

TEST(FinderMessageCodecWriting, KeysSortedAndAbsentOptionalsLeftOut) {
    // Neither itemID nor targetPath appears, not even as null. The flags are written although they
    // are false.
    EXPECT_EQ(encodeValue(payload({})),
              R"({"action":"setHidden","isTruncated":false,"selectedPaths":[],)"
              R"("skipConfirmation":false})");
    EXPECT_EQ(encode(ack("A", 5)), R"({"id":"A","kind":"ack","mac":"","timestampMs":5})");

    FinderClickPayload full = payload({"/Users/a/b", "/Users/a/报告.txt"});
    // The enumerator is named del because delete is a C++ keyword; the written value is "delete".
    full.action = Action::del;
    // Parsed from lower case on purpose: the expected text has the upper-case form, so the writer
    // decides the case, not the input.
    full.itemID = UUID::parse("c0ffee00-1234-4abc-8def-0123456789ab");
    full.targetPath = "/Users/a";
    full.skipConfirmation = true;
    full.isTruncated = true;
    // The constructor takes no mac, so it is set afterwards. The time stamp of -1 shows that
    // negative values are written like others.
    FinderMessage click(Kind::click, full, -1, "ID");
    click.mac = "00ff";
    // The optional keys take their alphabetical places, itemID between isTruncated and
    // selectedPaths, and targetPath last. Slashes are escaped, while the non-ASCII name stays as
    // raw UTF-8.
    EXPECT_EQ(encode(click),
              R"({"id":"ID","kind":"click","mac":"00ff","payload":{"action":"delete",)"
              R"("isTruncated":true,"itemID":"C0FFEE00-1234-4ABC-8DEF-0123456789AB",)"
              R"("selectedPaths":["\/Users\/a\/b","\/Users\/a\/报告.txt"],)"
              R"("skipConfirmation":true,"targetPath":"\/Users\/a"},"timestampMs":-1})");
}

TEST(FinderMessageCodecWriting, TimestampExtremes) {
    // The smallest value has no positive counterpart in 64 bits, so a writer that negated it
    // before printing the digits would overflow.
    EXPECT_EQ(encode(ack("", std::numeric_limits<std::int64_t>::min())),
              R"({"id":"","kind":"ack","mac":"","timestampMs":-9223372036854775808})");
    EXPECT_EQ(encode(ack("", std::numeric_limits<std::int64_t>::max())),
              R"({"id":"","kind":"ack","mac":"","timestampMs":9223372036854775807})");
}

TEST(FinderMessageCodecWriting, StringEscapes) {
    struct Case {
        std::string text;
        // The expected JSON string, including its surrounding quotes.
        std::string written;
    };
    // The case with a NUL gives its length of 3 explicitly, as the string would otherwise end at
    // its first byte and be empty.
    const std::vector<Case> cases = {
        {"a\"b\\c/d", R"("a\"b\\c\/d")"},
        {std::string("\0\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
        {"\b\f\n\r\t\v", R"("\b\f\n\r\t\u000b")"},
        {"\x1a\x1b", R"("\u001a\u001b")"},
        {"\x7f", "\"\x7f\""},                                    // DEL is no control escape
        {"\u2028\u2029", "\"\u2028\u2029\""},                    // nor are the line separators
        {"e\u0301 \u00e9 😀 报告", "\"e\u0301 \u00e9 😀 报告\""},  // raw and unnormalised
        {" !#$%&'()*+,-.:;<=>?@[]^_`{|}~", R"(" !#$%&'()*+,-.:;<=>?@[]^_`{|}~")"},
    };
    for (const auto& c : cases) {
        // The text goes through the public writer as the only path, and its written form is then
        // cut out from between the brackets.
        const std::string text = encodeValue(payload({c.text}));
        // The first bracket in the payload is the one that opens selectedPaths, because the keys
        // before it, action and isTruncated, hold none.
        const auto start = text.find('[') + 1;
        // The cut ends at the first bracket followed by a comma. A case whose own text held that
        // pair would be cut short, so none may.
        EXPECT_EQ(text.substr(start, text.find("],") - start), c.written) << c.written;
    }
}

// The writer skips plain text a block at a time and grows its room as escapes come; compare it
// with the plainest possible escaper on text that puts escapes at every offset and in runs.
std::string referenceEscape(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for being
        // below 0x20. Without this cast, the bytes of UTF-8 characters would be escaped as
        // controls.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            // JSON allows a bare slash, but the canonical text has it escaped.
            case '/':
                out += "\\/";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0xF];
                } else {
                    // DEL and every byte of a multi-byte character pass through unchanged.
                    out += c;
                }
        }
    }
    return out + "\"";
}

TEST(FinderMessageCodecWriting, MatchesAReferenceEscaperOnRandomText) {
    // Each piece is a whole character, so any mixture of them is valid UTF-8 and a mismatch can
    // only come from the escaping.
    const std::vector<std::string> pieces = {"a",  "Z",    "/",      "\"",     "\\", "\x01", "\x1f",
                                             "\n", "\x7f", "\u00e9", "\u62a5", "😀",  " ",    "~"};
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        // The first 1990 rounds pick 0 to 79 pieces, so the empty string occurs. The last ten pick
        // 20,000 each, to make the output grow many times.
        const int length = round < 1990 ? static_cast<int>(random() % 80) : 20000;
        for (int i = 0; i < length; ++i) {
            // Runs of one piece as well as mixtures.
            const auto& piece = pieces[random() % pieces.size()];
            // About one pick in four is repeated 0 to 39 times, and with 0 it adds nothing. The
            // others are added once.
            for (int repeat = static_cast<int>(random() % 4 == 0 ? random() % 40 : 1); repeat > 0;
                 --repeat)
                text += piece;
        }
        std::string written;
        CanonicalJSONWriter::appendString(written, text);
        ASSERT_EQ(written, referenceEscape(text)) << text;
    }
    // The worst case for growth: each byte becomes six, so 5,000 bytes turn into 30,000 and two
    // quotes.
    std::string controls(5000, '\x01');
    // Text already in the output must survive, since appendString adds to it and does not replace
    // it.
    std::string written = "prefix";
    CanonicalJSONWriter::appendString(written, controls);
    EXPECT_EQ(written, "prefix" + referenceEscape(controls));
}

TEST(FinderMessageCodecWriting, RefusesTextThatIsNotUTF8) {
    const std::vector<std::string> invalid = {
        "\x80",              // lone continuation byte
        "a\xc3",             // truncated two-byte sequence
        "\xc0\xaf",          // overlong "/"
        "\xe0\x80\xaf",      // overlong, three bytes
        "\xed\xa0\x80",      // a surrogate, encoded
        "\xf4\x90\x80\x80",  // past U+10FFFF
        "\xf5\x80\x80\x80",  // lead byte that never starts a sequence
        "\xe2\x82",          // truncated three-byte sequence
        "\xff",
    };
    for (const auto& bad : invalid) {
        // The bad bytes stand in the second path with a letter after them, so a good first path
        // must not end the check, and a cut sequence meets a byte that does not continue it.
        EXPECT_THROW(encodeValue(payload({"/ok", "/a" + bad + "b"})), EncodeError);
        FinderClickPayload p = payload({});
        // Here the bad bytes are the whole string, so a cut sequence runs into the end of the text
        // instead.
        p.targetPath = bad;
        EXPECT_THROW(encodeValue(p), EncodeError);
        // The id goes through encode, which must refuse it just as encodeValue refuses the
        // payload's strings.
        EXPECT_THROW(encode(ack(bad, 0)), EncodeError);
    }
    // The edges of the valid ranges still pass.
    EXPECT_NO_THROW(
        encodeValue(payload({"\xc2\x80\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80"
                             "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf"})));
}

TEST(FinderMessageCodecReading, LayoutIsFree) {
    // The exact text that each layout below must give once it is decoded and encoded again.
    const std::string canonical =
        R"({"id":"A","kind":"click","mac":"m","payload":{"action":"newFile","isTruncated":false,)"
        R"("itemID":"C0FFEE00-1234-4ABC-8DEF-0123456789AB","selectedPaths":["\/x"],)"
        R"("skipConfirmation":false,"targetPath":"\/t"},"timestampMs":5})";
    const std::vector<std::string> layouts = {
        canonical,
        // keys in another order, whitespace, "/" unescaped, lower-case UUID, an extra key
        " {\n\t\"timestampMs\" : 5 , \"payload\" : { \"targetPath\":\"/t\", \"skipConfirmation\""
        ":false, \"selectedPaths\":[ \"/x\" ], \"itemID\":\"c0ffee00-1234-4abc-8def-0123456789ab\""
        ", \"isTruncated\":false, \"action\":\"newFile\", \"future\":{\"a\":[1,2]} },"
        "\"mac\":\"m\", \"kind\":\"click\", \"id\":\"A\", \"version\":2 }\r\n",
        // "\u" escapes for the same characters
        R"({"id":"\u0041","kind":"cl\u0069ck","mac":"m","payload":{"action":"newFile",)"
        R"("isTruncated":false,"itemID":"C0FFEE00-1234-4ABC-8DEF-0123456789AB",)"
        R"("selectedPaths":["\u002fx"],"skipConfirmation":false,"targetPath":"\/t"},)"
        R"("timestampMs":5})",
    };
    for (const auto& text : layouts) {
        const auto message = decode(text);
        ASSERT_TRUE(message) << text;
        // Comparing the text shows that the fields were read alike, and that the extra keys,
        // future and version, were dropped.
        EXPECT_EQ(encode(*message), canonical);
    }
}

TEST(FinderMessageCodecReading, NullOptionalsAreAbsent) {
    const auto withoutPayload = decode(R"({"id":"A","kind":"ack","mac":"","payload":null,)"
                                       R"("timestampMs":5})");
    ASSERT_TRUE(withoutPayload);
    // The comparison covers the whole message, so a null payload must come out as no payload, not
    // as an empty one.
    EXPECT_EQ(*withoutPayload, ack("A", 5));

    const auto click = decode(clickWithPayload(
        R"({"action":"unhide","isTruncated":true,"itemID":null,"selectedPaths":["a"],)"
        R"("skipConfirmation":true,"targetPath":null})"));
    // Stops before the lines below would dereference an empty optional.
    ASSERT_TRUE(click && click->payload);
    EXPECT_FALSE(click->payload->itemID);
    EXPECT_FALSE(click->payload->targetPath);
    EXPECT_EQ(click->payload->action, Action::unhide);
    EXPECT_TRUE(click->payload->isTruncated);
    EXPECT_TRUE(click->payload->skipConfirmation);
}

TEST(FinderMessageCodecReading, EveryActionAndKindByItsRawValue) {
    // No kind is given a payload here, so decode must accept each of them without one.
    for (Kind kind : FinderMessage::allKinds) {
        const auto message = decode(R"({"id":"A","kind":")" + std::string(rawValue(kind)) +
                                    R"(","mac":"","timestampMs":5})");
        ASSERT_TRUE(message);
        EXPECT_EQ(message->kind, kind);
    }
    // The lists decide what is tested: an action or kind is covered once it stands in allActions
    // or allKinds.
    for (Action action : FinderClickPayload::allActions) {
        FinderClickPayload p = payload({"/a"});
        p.action = action;
        const FinderMessage message(Kind::click, p, 5, "A");
        // The round trip needs no table of raw values, but a writer and a reader that shared the
        // same wrong name would pass it.
        EXPECT_EQ(decode(encode(message)), message);
    }
}

TEST(FinderMessageCodecReading, TimestampIsAnyIntegralNumberInSigned64Bits) {
    struct Case {
        std::string json;
        // Empty where the number must be refused.
        std::optional<std::int64_t> value;
    };
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    // The value must be worked out from the digits, not through a double. 5.000000000000000000001
    // would round to 5 there and be accepted, and 9223372036854775807 would round up to one past
    // the limit. An exponent just moves the point: -92233720368547758.08e2 moves it two places and
    // is exactly the minimum, while zero stays zero under any exponent.
    const std::vector<Case> cases = {
        {"5", 5},
        {"5.0", 5},
        {"5e0", 5},
        {"0.5e1", 5},
        {"50E-1", 5},
        {"500e-2", 5},
        {"-0", 0},
        {"-0.0", 0},
        {"0e999999999999999999999", 0},
        {"1.717171717171e12", 1717171717171},
        {"9223372036854775807", kMax},
        {"9223372036854775807.000", kMax},  // exact, though no double holds it
        {"-9223372036854775808", kMin},
        {"-9223372036854775808.0", kMin},
        {"-92233720368547758.08e2", kMin},
        {"5.5", std::nullopt},
        {"5.000000000000000000001", std::nullopt},
        {"1e-1", std::nullopt},
        {"9223372036854775808", std::nullopt},
        {"9223372036854775807.5", std::nullopt},
        {"9.3e18", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"18446744073709551616", std::nullopt},
        {"1e400", std::nullopt},
        {"1e999999999999999999999", std::nullopt},
        {"\"5\"", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
        {"[5]", std::nullopt},
        {"05", std::nullopt},  // no JSON number
        {"+5", std::nullopt},
        {"NaN", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto message = decode(ackWithTimestamp(c.json));
        // Asks whether a value is expected, not whether it is nonzero, so the cases for 0 are
        // checked here as well.
        if (c.value) {
            ASSERT_TRUE(message) << c.json;
            EXPECT_EQ(message->timestampMs, *c.value) << c.json;
        } else {
            EXPECT_FALSE(message) << c.json;
        }
    }
}

TEST(FinderMessageCodecReading, RefusesWhatIsNoMessage) {
    const std::string goodPayload =
        R"({"action":"delete","isTruncated":false,"selectedPaths":[],"skipConfirmation":false})";
    // Shows that the helper and this payload make a good message, so that the payload refusals
    // below come from what each entry changes.
    ASSERT_TRUE(decode(clickWithPayload(goodPayload)));
    // The entries with a value of the wrong type show that nothing is converted: 0 or "false" is
    // no boolean, and a single string is no list of paths. The action "del" is the enumerator's
    // name and not its raw value, so it is refused too.
    const std::vector<std::string> refused = {
        "",
        "click",
        "[]",
        "null",
        R"("ack")",
        R"({"id":"A","kind":"ack","mac":"","timestampMs":5} x)",
        R"({"id":"A","kind":"ack","mac":"","timestampMs":5,})",
        R"({"id":"A","kind":"ack","mac":"","timestampMs":5 /* c */})",
        // required keys missing, null or mistyped
        R"({"kind":"ack","mac":"","timestampMs":5})",
        R"({"id":"A","mac":"","timestampMs":5})",
        R"({"id":"A","kind":"ack","timestampMs":5})",
        R"({"id":"A","kind":"ack","mac":""})",
        R"({"id":null,"kind":"ack","mac":"","timestampMs":5})",
        R"({"id":"A","kind":"ack","mac":null,"timestampMs":5})",
        R"({"id":1,"kind":"ack","mac":"","timestampMs":5})",
        R"({"id":"A","kind":"ack","mac":[],"timestampMs":5})",
        // key names and raw values match exactly
        R"({"ID":"A","kind":"ack","mac":"","timestampMs":5})",
        R"({"id":"A","kind":"Ack","mac":"","timestampMs":5})",
        R"({"id":"A","kind":"ack ","mac":"","timestampMs":5})",
        R"({"id":"A","kind":"ACK","mac":"","timestampMs":5})",
        // a key named twice, at the top or inside
        R"({"id":"A","kind":"ack","mac":"","timestampMs":5,"id":"A"})",
        R"({"id":"A","kind":"ack","mac":"","timestampMs":5,"x":{"y":1,"y":1}})",
        // payload
        clickWithPayload("5"),
        clickWithPayload("[]"),
        clickWithPayload(R"("x")"),
        clickWithPayload(R"({"action":"Delete","isTruncated":false,"selectedPaths":[],)"
                         R"("skipConfirmation":false})"),
        clickWithPayload(R"({"action":"del","isTruncated":false,"selectedPaths":[],)"
                         R"("skipConfirmation":false})"),
        clickWithPayload(R"({"isTruncated":false,"selectedPaths":[],"skipConfirmation":false})"),
        clickWithPayload(R"({"action":"delete","selectedPaths":[],"skipConfirmation":false})"),
        clickWithPayload(R"({"action":"delete","isTruncated":false,"skipConfirmation":false})"),
        clickWithPayload(R"({"action":"delete","isTruncated":false,"selectedPaths":[]})"),
        clickWithPayload(R"({"action":"delete","isTruncated":null,"selectedPaths":[],)"
                         R"("skipConfirmation":false})"),
        clickWithPayload(R"({"action":"delete","isTruncated":0,"selectedPaths":[],)"
                         R"("skipConfirmation":false})"),
        clickWithPayload(R"({"action":"delete","isTruncated":false,"selectedPaths":[],)"
                         R"("skipConfirmation":1})"),
        clickWithPayload(R"({"action":"delete","isTruncated":"false","selectedPaths":[],)"
                         R"("skipConfirmation":false})"),
        clickWithPayload(R"({"action":"delete","isTruncated":false,"selectedPaths":"\/a",)"
                         R"("skipConfirmation":false})"),
        clickWithPayload(R"({"action":"delete","isTruncated":false,"selectedPaths":["a",null],)"
                         R"("skipConfirmation":false})"),
        clickWithPayload(R"({"action":"delete","isTruncated":false,"selectedPaths":[["a"]],)"
                         R"("skipConfirmation":false})"),
        clickWithPayload(R"({"action":"delete","isTruncated":false,"selectedPaths":[],)"
                         R"("skipConfirmation":false,"targetPath":7})"),
        clickWithPayload(R"({"action":"delete","isTruncated":false,"itemID":"C0FFEE00",)"
                         R"("selectedPaths":[],"skipConfirmation":false})"),
        clickWithPayload(R"({"action":"delete","isTruncated":false,)"
                         R"("itemID":"{C0FFEE00-1234-4ABC-8DEF-0123456789AB}",)"
                         R"("selectedPaths":[],"skipConfirmation":false})"),
        clickWithPayload(R"({"action":"delete","isTruncated":false,"itemID":1,)"
                         R"("selectedPaths":[],"skipConfirmation":false})"),
        clickWithPayload(R"({"action":"delete","action":"delete","isTruncated":false,)"
                         R"("selectedPaths":[],"skipConfirmation":false})"),
    };
    for (const auto& text : refused) {
        EXPECT_FALSE(decode(text)) << text;
    }
}

TEST(FinderMessageCodecReading, RefusesInvalidUTF8AndLoneSurrogates) {
    const std::vector<std::string> refusedIDs = {
        "\x80", "\xc3",      "\xc0\xaf",  "\xed\xa0\x80", "\xed\xbf\xbf",    "\xf4\x90\x80\x80",
        "\xff", R"(\ud800)", R"(\udc00)", R"(\ud800x)",   R"(\ud800\u0041)", R"(\udc00\ud800)",
    };
    for (const auto& id : refusedIDs) {
        // Each text is tried as the id and again as a path, so both a top-level string and one
        // inside the payload's array are checked.
        EXPECT_FALSE(decode(R"({"id":")" + id + R"(","kind":"ack","mac":"","timestampMs":5})"))
            << id;
        EXPECT_FALSE(decode(clickWithPayload(R"({"action":"delete","isTruncated":false,)"
                                             R"("selectedPaths":[")" +
                                             id + R"("],"skipConfirmation":false})")))
            << id;
    }
    // The halves d83d and de00 combine to 0x10000 + 0xF400 + 0x200, which is U+1F600, one
    // character of four bytes in UTF-8.
    const auto pair = decode(R"({"id":"\ud83d\ude00","kind":"ack","mac":"","timestampMs":5})");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->id, "😀");
}

TEST(FinderMessageCodecReading, EncodingADecodedMessageGivesTheCanonicalText) {
    // The paths hold a space, characters that need escapes, and a letter with a combining accent
    // that must not be merged into one.
    FinderClickPayload p = payload({"/a b/c", "\t\"\\", "e\u0301"});
    // An empty target path is present all the same and must not come back as absent.
    p.targetPath = "";
    FinderMessage message(Kind::click, p, 1717171717171, "6F9619FF-8B86-4011-B42D-00CF4FC964FF");
    // Any text will do as the mac, since decode only carries it along.
    message.mac = std::string(64, 'a');
    const std::string text = encode(message);
    const auto decoded = decode(text);
    ASSERT_TRUE(decoded);
    // Equal fields show that nothing was lost in reading; the equal text on the next line shows
    // that a message has one written form.
    EXPECT_EQ(*decoded, message);
    EXPECT_EQ(encode(*decoded), text);
}

}  // namespace
}  // namespace FinderMenuKit
