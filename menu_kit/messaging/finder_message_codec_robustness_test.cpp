// decode takes bytes from another process: whatever arrives, it answers without crashing,
// overflowing the stack or hanging. Run under the address sanitizer to mean much.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "menu_kit/messaging/finder_message_codec.h"

namespace FinderMenuKit {
namespace {

using FinderMessageCodec::decode;

const std::string kClick =
    R"({"id":"6F9619FF-8B86-4011-B42D-00CF4FC964FF","kind":"click","mac":"00ff","payload":)"
    R"({"action":"openWithApp","isTruncated":false,"itemID":"C0FFEE00-1234-4ABC-8DEF-)"
    R"(0123456789AB","selectedPaths":["\/Users\/a\/b","\/Users\/a\/报告 \ud83d\ude00.txt"],)"
    R"("skipConfirmation":false,"targetPath":"\/Users\/a"},"timestampMs":1717171717171})";

TEST(FinderMessageCodecRobustness, EveryTruncationIsRefused) {
    ASSERT_TRUE(decode(kClick));
    for (std::size_t length = 0; length < kClick.size(); ++length) {
        EXPECT_FALSE(decode(std::string_view(kClick).substr(0, length))) << length;
    }
}

TEST(FinderMessageCodecRobustness, NothingButWhitespaceMayFollowTheMessage) {
    using namespace std::string_literals;
    for (const std::string& tail : {"\0"s, "\0junk"s, " \0"s, "\n\0{}"s, "x"s, "{}"s, ","s}) {
        EXPECT_FALSE(decode(kClick + tail)) << testing::PrintToString(tail);
    }
    EXPECT_TRUE(decode(kClick + " \n\t\r"));
    // A NUL inside a string is refused as well: JSON wants it escaped.
    EXPECT_FALSE(decode(R"({"id":"A)"s + '\0' + R"(","kind":"ack","mac":"","timestampMs":1})"));
}

TEST(FinderMessageCodecRobustness, RandomBytesAndMutations) {
    std::mt19937 random(20240531);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 3000; ++round) {
        std::string noise(static_cast<std::size_t>(byte(random)), '\0');
        for (char& c : noise)
            c = static_cast<char>(byte(random));
        EXPECT_FALSE(decode(noise));
        EXPECT_FALSE(decode("{" + noise));

        // Mutations of a real message; these may or may not decode, but must answer.
        std::string mutated = kClick;
        for (int flips = 1 + round % 4; flips > 0; --flips) {
            mutated[static_cast<std::size_t>(random()) % mutated.size()] =
                static_cast<char>(byte(random));
        }
        if (const auto message = decode(mutated)) {
            // What decodes is a message that encodes again.
            EXPECT_NO_THROW(FinderMessageCodec::encode(*message));
        }
    }
}

TEST(FinderMessageCodecRobustness, DeepNestingIsRefusedWithoutRecursion) {
    constexpr std::size_t kDepth = 1'000'000;
    EXPECT_FALSE(decode(std::string(kDepth, '[') + std::string(kDepth, ']')));
    EXPECT_FALSE(decode(std::string(kDepth, '[')));
    std::string objects;
    for (std::size_t i = 0; i < kDepth; ++i)
        objects += "{\"a\":";
    EXPECT_FALSE(decode(objects + "1" + std::string(kDepth, '}')));
    // Deep inside a key that would otherwise be ignored.
    EXPECT_FALSE(decode(R"({"id":"A","kind":"ack","mac":"","timestampMs":5,"x":)" +
                        std::string(kDepth, '[') + std::string(kDepth, ']') + "}"));

    // Moderate nesting in an ignored key is fine; past the limit it is not.
    const auto nestedExtra = [](int depth) {
        return R"({"id":"A","kind":"ack","mac":"","timestampMs":5,"x":)" +
               std::string(static_cast<std::size_t>(depth), '[') +
               std::string(static_cast<std::size_t>(depth), ']') + "}";
    };
    EXPECT_TRUE(decode(nestedExtra(FinderMessageCodec::maxNestingDepth - 1)));
    EXPECT_FALSE(decode(nestedExtra(FinderMessageCodec::maxNestingDepth)));
}

TEST(FinderMessageCodecRobustness, HugeStrings) {
    const std::string huge(50u * 1024 * 1024, 'x');
    const auto message =
        decode(R"({"id":")" + huge + R"(","kind":"ack","mac":"","timestampMs":5})");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->id.size(), huge.size());

    const std::string long1MB(1024 * 1024, 'y');
    EXPECT_FALSE(decode(R"({"id":")" + long1MB));  // unterminated
    EXPECT_FALSE(
        decode(R"({"id":")" + long1MB + "\xff" + R"(","kind":"ack","mac":"","timestampMs":5})"));
}

TEST(FinderMessageCodecRobustness, ManyPathsAndLongNumbers) {
    std::string paths;
    for (int i = 0; i < 100000; ++i)
        paths += (i ? ",\"" : "\"") + std::to_string(i) + "\"";
    const auto message = decode(R"({"id":"A","kind":"click","mac":"","payload":{"action":"delete",)"
                                R"("isTruncated":false,"selectedPaths":[)" +
                                paths + R"(],"skipConfirmation":false},"timestampMs":5})");
    ASSERT_TRUE(message && message->payload);
    EXPECT_EQ(message->payload->selectedPaths.size(), 100000u);

    EXPECT_FALSE(decode(R"({"id":"A","kind":"ack","mac":"","timestampMs":)" +
                        std::string(1'000'000, '9') + "}"));
    EXPECT_TRUE(decode(R"({"id":"A","kind":"ack","mac":"","timestampMs":5.)" +
                       std::string(1'000'000, '0') + "}"));
}

}  // namespace
}  // namespace FinderMenuKit
