// SPDX-License-Identifier: MIT
// decode takes bytes from another process: whatever arrives, it answers without crashing,
// overflowing the stack or hanging. Run under the address sanitizer to mean much.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/testing/dom_message_decoder.h"

namespace FinderMenuKit {
namespace {

using FinderMessageCodec::decode;

// A click with every optional field present, written over adjacent raw literals that join into one
// string. The backslashes reach the decoder as they stand, so the text exercises escaped slashes,
// raw UTF-8 and a surrogate pair. It must end at the closing brace: with trailing whitespace, the
// text cut by one byte would still be a whole message and the truncation test would fail.
const std::string kClick =
    R"({"id":"6F9619FF-8B86-4011-B42D-00CF4FC964FF","kind":"click","mac":"00ff","payload":)"
    R"({"action":"openWithApp","isTruncated":false,"itemID":"C0FFEE00-1234-4ABC-8DEF-)"
    R"(0123456789AB","selectedPaths":["\/Users\/a\/b","\/Users\/a\/报告 \ud83d\ude00.txt"],)"
    R"("skipConfirmation":false,"targetPath":"\/Users\/a"},"timestampMs":1717171717171})";

TEST(FinderMessageCodecRobustness, EveryTruncationIsRefused) {
    // If the full text were refused, the refusals of its prefixes would prove nothing, so this
    // stops the test first.
    ASSERT_TRUE(decode(kClick));
    // Runs from the empty text up to one byte short of the whole, which lacks just the last brace.
    for (std::size_t length = 0; length < kClick.size(); ++length) {
        // The view is cut from the longer string without a copy, so a decoder that read past the
        // view's end would find the rest of a good message there and accept it.
        EXPECT_FALSE(decode(std::string_view(kClick).substr(0, length))) << length;
    }
}

TEST(FinderMessageCodecRobustness, NothingButWhitespaceMayFollowTheMessage) {
    using namespace std::string_literals;
    // The s suffix keeps the NUL bytes. As plain character pointers these literals would end at
    // the first NUL, "\0" would become an empty tail, and the good message would be decoded.
    for (const std::string& tail : {"\0"s, "\0junk"s, " \0"s, "\n\0{}"s, "x"s, "{}"s, ","s}) {
        // PrintToString shows a NUL as an escape, which plain output would hide.
        EXPECT_FALSE(decode(kClick + tail)) << testing::PrintToString(tail);
    }
    // These are the four whitespace characters that JSON knows.
    EXPECT_TRUE(decode(kClick + " \n\t\r"));
    // A NUL inside a string is refused as well: JSON wants it escaped.
    EXPECT_FALSE(decode(R"({"id":"A)"s + '\0' + R"(","kind":"ack","mac":"","timestampMs":1})"));
}

TEST(FinderMessageCodecRobustness, RandomBytesAndMutations) {
    // A fixed seed, so that a failing round comes up again on the next run.
    std::mt19937 random(20240531);
    // Drawn as int because the standard distribution is not defined for character types.
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 3000; ++round) {
        // The length is 0 to 255, so empty noise occurs too.
        std::string noise(static_cast<std::size_t>(byte(random)), '\0');
        for (char& c : noise)
            c = static_cast<char>(byte(random));
        EXPECT_FALSE(decode(noise));
        // The brace gets the parser past the first character, so the noise is met inside an
        // object.
        EXPECT_FALSE(decode("{" + noise));

        // Mutations of a real message; these may or may not decode, but must answer.
        std::string mutated = kClick;
        // One to four bytes are changed: round 0 changes one, round 3 four, round 4 one again.
        for (int flips = 1 + round % 4; flips > 0; --flips) {
            // A position may be hit twice or be given the byte it already had, so the text can
            // come out unchanged and decode.
            mutated[static_cast<std::size_t>(random()) % mutated.size()] =
                static_cast<char>(byte(random));
        }
        // encode throws on text that is not UTF-8, so this also checks that decode lets no such
        // string into a message.
        if (const auto message = decode(mutated)) {
            // What decodes is a message that encodes again.
            EXPECT_NO_THROW(FinderMessageCodec::encode(*message));
        }
    }
}

// decode reads the parser's events straight into the message; it must answer exactly as reading
// the whole document first and then its fields does, for every text.
TEST(FinderMessageCodecRobustness, DecodesAsReadingTheWholeDocumentDoes) {
    const std::string ack = R"({"id":"A","kind":"ack","mac":"00","timestampMs":5})";
    // Most entries change one thing in the small ack: a repeated key, a null, a wrong type, a
    // number at or past the 64-bit edge, or a root that is no object. A key repeated within one
    // object and the same key in two sibling objects are separate entries, since they are
    // different cases.
    const std::vector<std::string> crafted = {
        ack,
        R"({"id":"A","kind":"ack","mac":"00","timestampMs":5,"id":"B"})",
        R"({"id":"A","kind":"ack","mac":"00","timestampMs":5,"x":1,"x":2})",
        R"({"id":"A","kind":"ack","mac":"00","timestampMs":5,"x":{"y":1,"y":1}})",
        R"({"id":"A","kind":"ack","mac":"00","timestampMs":5,"x":[{"y":1},{"y":1}]})",
        R"({"id":"A","kind":"ack","mac":"00","timestampMs":5,"payload":null})",
        R"({"id":"A","kind":"ack","mac":"00","timestampMs":5,"payload":[]})",
        R"({"id":"A","kind":"ack","mac":"00","timestampMs":5,"payload":"p"})",
        R"({"id":null,"kind":"ack","mac":"00","timestampMs":5})",
        R"({"id":"A","kind":"ack","mac":null,"timestampMs":5})",
        R"({"id":"A","kind":"ack","mac":"00","timestampMs":null})",
        R"({"id":5,"kind":"ack","mac":"00","timestampMs":5})",
        R"({"id":"A","kind":"Ack","mac":"00","timestampMs":5})",
        R"({"id":"A","kind":["ack"],"mac":"00","timestampMs":5})",
        R"({"id":"A","kind":"ack","mac":"00","timestampMs":5.0})",
        R"({"id":"A","kind":"ack","mac":"00","timestampMs":5e0})",
        R"({"id":"A","kind":"ack","mac":"00","timestampMs":0.5})",
        R"({"id":"A","kind":"ack","mac":"00","timestampMs":-9223372036854775808})",
        R"({"id":"A","kind":"ack","mac":"00","timestampMs":9223372036854775807})",
        R"({"id":"A","kind":"ack","mac":"00","timestampMs":9223372036854775808})",
        R"({"id":"A","kind":"ack","mac":"00","timestampMs":18446744073709551616})",
        R"({"id":"A","kind":"ack","mac":"00","timestampMs":"5"})",
        R"({"id":"A","kind":"ack","mac":"00","timestampMs":true})",
        R"({"id":"A","kind":"ack","mac":"00","timestampMs":5,"x":1e999,"y":-0.5,"z":1e19})",
        R"({"kind":"ack","mac":"00","timestampMs":5})",
        R"([{"id":"A","kind":"ack","mac":"00","timestampMs":5}])",
        R"("text")",
        "5",
        "null",
        kClick,
    };
    // Payloads, each inside an otherwise good click; the longer ones over two lines.
    const std::string head = R"({"id":"A","kind":"click","mac":"","timestampMs":5,"payload":)";
    // NOLINTBEGIN(bugprone-suspicious-missing-comma)
    const std::vector<std::string> payloads = {
        R"({"action":"delete","isTruncated":false,"selectedPaths":[],"skipConfirmation":true})",
        R"({"action":"delete","isTruncated":false,"selectedPaths":[],"skipConfirmation":1})",
        R"({"action":"delete","isTruncated":null,"selectedPaths":[],"skipConfirmation":true})",
        R"({"action":"delete","selectedPaths":[],"skipConfirmation":true})",
        R"({"action":"Delete","isTruncated":false,"selectedPaths":[],"skipConfirmation":true})",
        R"({"action":null,"isTruncated":false,"selectedPaths":[],"skipConfirmation":true})",
        R"({"action":"delete","isTruncated":false,"selectedPaths":null,"skipConfirmation":true})",
        R"({"action":"delete","isTruncated":false,"selectedPaths":["a",null],)"
        R"("skipConfirmation":true})",
        R"({"action":"delete","isTruncated":false,"selectedPaths":["a",["b"]],)"
        R"("skipConfirmation":true})",
        R"({"action":"delete","isTruncated":false,"selectedPaths":["a",{}],)"
        R"("skipConfirmation":true})",
        R"({"action":"delete","isTruncated":false,"selectedPaths":"a","skipConfirmation":true})",
        R"({"action":"delete","isTruncated":false,"selectedPaths":[],"skipConfirmation":true,)"
        R"("itemID":null,"targetPath":null})",
        R"({"action":"delete","isTruncated":false,"selectedPaths":[],"skipConfirmation":true,)"
        R"("itemID":"c0ffee00-1234-4abc-8def-0123456789ab","targetPath":"\/t"})",
        R"({"action":"delete","isTruncated":false,"selectedPaths":[],"skipConfirmation":true,)"
        R"("itemID":"C0FFEE00","targetPath":5})",
        R"({"action":"delete","isTruncated":false,"selectedPaths":[],"skipConfirmation":true,)"
        R"("itemID":5})",
        R"({"action":"delete","isTruncated":false,"selectedPaths":[],"skipConfirmation":true,)"
        R"("action":"delete"})",
        R"({"action":"delete","isTruncated":false,"selectedPaths":[],"skipConfirmation":true,)"
        R"("kind":"ack","selected":[1,{"a":[null]}],"id":null})",
    };
    // NOLINTEND(bugprone-suspicious-missing-comma)
    std::vector<std::string> texts = crafted;
    // head stops right after the payload key's colon, so the payload and one closing brace
    // complete the message.
    for (const std::string& payload : payloads)
        texts.push_back(head + payload + "}");

    // Mutations of each: bytes changed, and JSON fragments put in at random places.
    const std::vector<std::string> fragments = {
        "null", ",\"x\":1", "[", "]", "{", "}", "\"id\":\"B\",", "5.0", "true", ",", "\"", ":"};
    std::mt19937 random(20260101);
    // The count is taken before the loop because each round appends to texts. Testing against the
    // growing size would never end.
    const std::size_t seeds = texts.size();
    for (std::size_t seed = 0; seed < seeds; ++seed) {
        for (int round = 0; round < 300; ++round) {
            // A copy, so the seed stays as it was for the next round and is not touched when texts
            // grows.
            std::string mutated = texts[seed];
            for (int changes = 1 + round % 3; changes > 0; --changes) {
                // One more than the size, so a fragment can also land after the last byte.
                const std::size_t at = random() % (mutated.size() + 1);
                // Overwriting needs an existing byte. When the position is the end, the change
                // becomes an insertion.
                if (random() % 2 == 0 && at < mutated.size()) {
                    // The literal has fifteen characters, so index 15 picks its terminating NUL
                    // and a NUL byte is among the replacements.
                    mutated[at] = "{}[],:\"0aen-. x"[random() % 16];
                } else {
                    mutated.insert(at, fragments[random() % fragments.size()]);
                }
            }
            texts.push_back(std::move(mutated));
        }
    }

    int decoded = 0;
    for (const std::string& text : texts) {
        const auto streamed = decode(text);
        // Compares the optionals whole: both must be empty, or both must hold equal messages. The
        // first difference ends the test and prints its text.
        ASSERT_EQ(streamed, Testing::decodeThroughDOM(text)) << text;
        decoded += streamed.has_value();
    }
    // Both outcomes are well represented, so the comparison means something.
    EXPECT_GT(decoded, 300);
    // With 30 crafted texts, 17 payloads and 300 mutations of each, there are 14,147 texts to
    // share between the two outcomes.
    EXPECT_GT(static_cast<int>(texts.size()) - decoded, 3000);
}

TEST(FinderMessageCodecRobustness, DeepNestingIsRefusedWithoutRecursion) {
    // A parser that called itself for each level would need a million stack frames here.
    constexpr std::size_t kDepth = 1'000'000;
    EXPECT_FALSE(decode(std::string(kDepth, '[') + std::string(kDepth, ']')));
    EXPECT_FALSE(decode(std::string(kDepth, '[')));
    std::string objects;
    for (std::size_t i = 0; i < kDepth; ++i)
        objects += "{\"a\":";
    // Every object is closed around the innermost 1, so this is well-formed JSON.
    EXPECT_FALSE(decode(objects + "1" + std::string(kDepth, '}')));
    // Deep inside a key that would otherwise be ignored.
    EXPECT_FALSE(decode(R"({"id":"A","kind":"ack","mac":"","timestampMs":5,"x":)" +
                        std::string(kDepth, '[') + std::string(kDepth, ']') + "}"));

    // Moderate nesting in an ignored key is fine; past the limit it is not.
    const auto nestedExtra = [](int depth) {
        // The brackets sit inside the message's own object, which is a level as well: a depth of n
        // makes n + 1 levels in all.
        return R"({"id":"A","kind":"ack","mac":"","timestampMs":5,"x":)" +
               std::string(static_cast<std::size_t>(depth), '[') +
               std::string(static_cast<std::size_t>(depth), ']') + "}";
    };
    // One less than the limit plus the outer object is exactly the limit, which is still accepted.
    // The next line goes one level over.
    EXPECT_TRUE(decode(nestedExtra(FinderMessageCodec::maxNestingDepth - 1)));
    EXPECT_FALSE(decode(nestedExtra(FinderMessageCodec::maxNestingDepth)));
}

TEST(FinderMessageCodecRobustness, HugeStrings) {
    // 50 MiB, or 52,428,800 bytes.
    const std::string huge(50u * 1024 * 1024, 'x');
    const auto message =
        decode(R"({"id":")" + huge + R"(","kind":"ack","mac":"","timestampMs":5})");
    ASSERT_TRUE(message);
    // The whole id must arrive, not a part cut at some buffer size.
    EXPECT_EQ(message->id.size(), huge.size());

    const std::string long1MB(1024 * 1024, 'y');
    EXPECT_FALSE(decode(R"({"id":")" + long1MB));  // unterminated
    // The one bad byte comes after a mebibyte of plain text, so the check for UTF-8 has to reach
    // the end of a long string.
    EXPECT_FALSE(
        decode(R"({"id":")" + long1MB + "\xff" + R"(","kind":"ack","mac":"","timestampMs":5})"));
}

TEST(FinderMessageCodecRobustness, ManyPathsAndLongNumbers) {
    std::string paths;
    // Every path but the first brings its own comma, giving "0","1","2" and so on.
    for (int i = 0; i < 100000; ++i)
        paths += (i ? ",\"" : "\"") + std::to_string(i) + "\"";
    const auto message = decode(R"({"id":"A","kind":"click","mac":"","payload":{"action":"delete",)"
                                R"("isTruncated":false,"selectedPaths":[)" +
                                paths + R"(],"skipConfirmation":false},"timestampMs":5})");
    // Guards the dereferences below, which need both the message and its payload.
    ASSERT_TRUE(message && message->payload);
    EXPECT_EQ(message->payload->selectedPaths.size(), 100000u);

    // A million nines are far beyond 64 bits. A million zeros after the point leave the value at
    // 5, so length alone is no reason to refuse a number.
    EXPECT_FALSE(decode(R"({"id":"A","kind":"ack","mac":"","timestampMs":)" +
                        std::string(1'000'000, '9') + "}"));
    EXPECT_TRUE(decode(R"({"id":"A","kind":"ack","mac":"","timestampMs":5.)" +
                       std::string(1'000'000, '0') + "}"));
}

}  // namespace
}  // namespace FinderMenuKit
