// SPDX-License-Identifier: MIT
// Checks the published vectors file, which other implementations of the contract check
// themselves against, so the file and this code cannot drift apart.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/finder_message_signing.h"
#include "menu_kit/messaging/hex_bytes.h"
#include "menu_kit/messaging/testing/hex.h"

namespace FinderMenuKit {
namespace {

using nlohmann::json;
using Testing::fromHex;
using Testing::toHex;

// Loads the vectors document once, on first use, and runs each of its sections against the code as
// one test. Byte strings stand in the document as hexadecimal text and pass through fromHex and
// toHex, and 64-bit times and windows are read from strings. Each test first asserts that its
// section is not empty, since a loop over no entries would pass without checking anything. An
// entry's name or text is attached to failures, so a mismatch can be traced back to the document.
const json& vectors() {
    static const json document = [] {
        std::ifstream file(std::string(KV_SOURCE_DIR) + "/docs/vectors/messages.json");
        std::stringstream text;
        text << file.rdbuf();
        return json::parse(text.str());
    }();
    return document;
}

// The number is held as a string, which keeps all 64 bits for readers whose JSON numbers are
// doubles. A missing field or text that is no number throws and fails the test.
std::int64_t int64Field(const json& entry, const char* name) {
    return std::stoll(entry.at(name).get<std::string>());
}

TEST(MessageVectors, HMACSHA256) {
    ASSERT_FALSE(vectors().at("hmacSHA256").empty());
    for (const auto& entry : vectors().at("hmacSHA256")) {
        const auto code =
            FinderMessageSigning::hmacSHA256(fromHex(entry.at("keyHex").get<std::string>()),
                                             fromHex(entry.at("dataHex").get<std::string>()));
        ASSERT_TRUE(code);
        // An entry may give just the leading bytes of the code; without truncatedToBytes all 32
        // are compared.
        const std::size_t length = entry.value("truncatedToBytes", code->size());
        EXPECT_EQ(toHex({reinterpret_cast<const char*>(code->data()), length}),
                  entry.at("macHex").get<std::string>())
            << entry.at("name");
    }
}

TEST(MessageVectors, Messages) {
    ASSERT_FALSE(vectors().at("messages").empty());
    for (const auto& entry : vectors().at("messages")) {
        SCOPED_TRACE(entry.at("name").get<std::string>());
        const std::string key = fromHex(entry.at("keyHex").get<std::string>());
        const auto message = FinderMessageCodec::decode(entry.at("input").get<std::string>());
        ASSERT_TRUE(message);
        // Decoding and encoding again must give the canonical text, whatever layout the input had.
        EXPECT_EQ(FinderMessageCodec::encode(*message), entry.at("canonical").get<std::string>());
        EXPECT_EQ(FinderMessageSigning::signedContent(*message),
                  entry.at("signedContent").get<std::string>());
        EXPECT_EQ(FinderMessageSigning::mac(*message, key), entry.at("mac").get<std::string>());
        const FinderMessage sealed = FinderMessageSigning::sealed(*message, key);
        EXPECT_EQ(FinderMessageCodec::encode(sealed), entry.at("sealed").get<std::string>());
        // The direct route to sealed text has to agree byte for byte with sealing the message and
        // then encoding it.
        EXPECT_EQ(FinderMessageSigning::sealedText(*message, key),
                  entry.at("sealed").get<std::string>());
        // Now is set to the message's own time stamp, so its age is 0 and the window cannot be
        // what decides the result.
        EXPECT_EQ(FinderMessageSigning::validate(sealed, key, sealed.timestampMs,
                                                 FinderMessageSigning::windowMs),
                  std::nullopt);
    }
}

TEST(MessageVectors, Validation) {
    ASSERT_FALSE(vectors().at("validation").empty());
    for (const auto& entry : vectors().at("validation")) {
        SCOPED_TRACE(entry.at("name").get<std::string>());
        const auto message = FinderMessageCodec::decode(entry.at("text").get<std::string>());
        ASSERT_TRUE(message);
        const auto failure = FinderMessageSigning::validate(
            *message, fromHex(entry.at("keyHex").get<std::string>()), int64Field(entry, "nowMs"),
            int64Field(entry, "windowMs"));
        // validate() returns the failure, so an empty result is the good case and is spelled
        // "valid" in the vectors.
        EXPECT_EQ(failure ? std::string(rawValue(*failure)) : "valid",
                  entry.at("result").get<std::string>());
    }
}

TEST(MessageVectors, Refused) {
    ASSERT_FALSE(vectors().at("refused").empty());
    for (const auto& entry : vectors().at("refused")) {
        // These texts must fail while decoding, unlike the validation entries, which decode and
        // are judged afterwards.
        EXPECT_FALSE(FinderMessageCodec::decode(entry.at("text").get<std::string>()))
            << entry.at("name");
    }
}

TEST(MessageVectors, HexBytes) {
    ASSERT_FALSE(vectors().at("hexBytes").empty());
    for (const auto& entry : vectors().at("hexBytes")) {
        EXPECT_EQ(toHex(hexBytes(entry.at("text").get<std::string>())),
                  entry.at("bytesHex").get<std::string>())
            << entry.at("text");
    }
}

}  // namespace
}  // namespace FinderMenuKit
