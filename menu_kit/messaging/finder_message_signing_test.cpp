// SPDX-License-Identifier: MIT
#include "menu_kit/messaging/finder_message_signing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/testing/hex.h"

namespace FinderMenuKit {
namespace {

using Action = FinderClickPayload::Action;
using Kind = FinderMessage::Kind;
using FinderMessageSigning::Failure;
using FinderMessageSigning::mac;
using FinderMessageSigning::sealed;
using FinderMessageSigning::signedContent;
using FinderMessageSigning::validate;
using Testing::fromHex;
using Testing::toHex;

// Checks signing, sealing and validating from the raw HMAC up to the verdict on a decoded message.
// Most tests build a message with click(), seal it under kKey, then vary one thing (a field, the
// spelling of the code, the key or the time) and look at what validate returns. Codes are compared
// with known vectors or with hmacSHA256 over signedContent, so the higher functions are held to
// the lower ones. The current time is passed in as a number, so no result depends on a real clock.
constexpr std::int64_t kWindow = FinderMessageSigning::windowMs;
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
const std::string kKey = "0123456789abcdef0123456789abcdef";

// The ids are fixed, so two calls with the same stamp give equal messages and equal codes. The
// second path is not ASCII, which puts multi-byte UTF-8 into the signed text.
FinderMessage click(std::int64_t timestampMs = 1'000'000) {
    FinderClickPayload payload;
    payload.action = Action::openWithApp;
    payload.itemID = UUID::parse("C0FFEE00-1234-4ABC-8DEF-0123456789AB");
    payload.selectedPaths = {"/Users/a/b", "/Users/a/报告.txt"};
    payload.targetPath = "/Users/a";
    return FinderMessage(Kind::click, payload, timestampMs, "6F9619FF-8B86-4011-B42D-00CF4FC964FF");
}

TEST(FinderMessageSigning, HMACMatchesRFC4231) {
    struct Case {
        std::string key;
        std::string data;
        std::string mac;
    };
    // The key lengths lie on both sides of SHA-256's 64-byte block: keys of 4, 20 and 25 bytes are
    // padded to a block, while one of 131 bytes is hashed down first.
    const std::vector<Case> cases = {
        {std::string(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(20, '\xaa'), std::string(50, '\xdd'),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {fromHex("0102030405060708090a0b0c0d0e0f10111213141516171819"), std::string(50, '\xcd'),
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {std::string(131, '\xaa'),
         "This is a test using a larger than block-size key and a larger than block-size data. "
         "The key needs to be hashed before being used by the HMAC algorithm.",
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
        // Not in the RFC: the empty key, which a host that has not written its key file yet has.
        {"", "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
    };
    for (const auto& c : cases) {
        const auto code = FinderMessageSigning::hmacSHA256(c.key, c.data);
        ASSERT_TRUE(code);
        // The size is passed because a code may hold a zero byte, as the second one does after 5a;
        // read as a C string it would end there.
        EXPECT_EQ(toHex({reinterpret_cast<const char*>(code->data()), code->size()}), c.mac);
    }
    // Test case 5 is truncated to 128 bits.
    const auto truncated =
        FinderMessageSigning::hmacSHA256(std::string(20, '\x0c'), "Test With Truncation");
    ASSERT_TRUE(truncated);
    EXPECT_EQ(toHex({reinterpret_cast<const char*>(truncated->data()), 16}),
              "a3b6167473100ee06e0c796c2955552b");
}

TEST(FinderMessageSigning, SignedContent) {
    const FinderMessage ack(Kind::ack, std::nullopt, 5, "A");
    // Without a payload the line feed before it still stands, so the content ends in one.
    EXPECT_EQ(signedContent(ack), "ack\nA\n5\n");

    FinderMessage withMac = click(-42);
    const std::string content = signedContent(withMac);
    EXPECT_EQ(content, "click\n6F9619FF-8B86-4011-B42D-00CF4FC964FF\n-42\n" +
                           FinderMessageCodec::encodeValue(*withMac.payload));
    // The code is no part of what is signed. If it were, a receiver could not recompute it from a
    // message that already carries it.
    withMac.mac = "ff";
    EXPECT_EQ(signedContent(withMac), content);

    // A payload that cannot be written signs as no payload at all.
    FinderMessage unwritable = click(5);
    // The byte 0xff never occurs in UTF-8, so this payload has no canonical text. signedContent
    // still returns, whereas sealedText throws for such a payload.
    unwritable.payload->targetPath = "\xff";
    EXPECT_EQ(signedContent(unwritable), "click\n6F9619FF-8B86-4011-B42D-00CF4FC964FF\n5\n");
}

TEST(FinderMessageSigning, SealedCarriesTheCodeAndNothingElseChanges) {
    const FinderMessage message = click();
    const FinderMessage once = sealed(message, kKey);
    EXPECT_EQ(once.mac.size(), 64u);
    EXPECT_TRUE(std::all_of(once.mac.begin(), once.mac.end(),
                            [](char c) { return std::isxdigit(c) && !std::isupper(c); }));
    // Rebuilds the code from its two parts, which ties the mac field to the hexadecimal form of
    // the HMAC over signedContent.
    const auto code = FinderMessageSigning::hmacSHA256(kKey, signedContent(message));
    ASSERT_TRUE(code);
    EXPECT_EQ(once.mac, toHex({reinterpret_cast<const char*>(code->data()), code->size()}));
    FinderMessage expected = message;
    expected.mac = once.mac;
    EXPECT_EQ(once, expected);
    // Sealing twice under one key changes nothing, because the earlier code is replaced without
    // being signed.
    EXPECT_EQ(sealed(once, kKey), once);
    EXPECT_NE(sealed(message, kKey + "x").mac, once.mac);
}

TEST(FinderMessageSigning, AnyChangeAfterSealingIsBadMAC) {
    const FinderMessage good = sealed(click(), kKey);
    // The untouched message has to pass first, or the refusals below would prove nothing about the
    // changes.
    ASSERT_EQ(validate(good, kKey, good.timestampMs, kWindow), std::nullopt);

    using Change = void (*)(FinderMessage&);
    // Each entry alters one signed part. The stamp moves by a single millisecond, far inside the
    // window, so only the code can give it away.
    const std::vector<std::pair<const char*, Change>> changes = {
        {"kind", [](FinderMessage& m) { m.kind = Kind::ack; }},
        {"id", [](FinderMessage& m) { m.id[0] = '7'; }},
        {"timestampMs", [](FinderMessage& m) { m.timestampMs += 1; }},
        {"payload removed", [](FinderMessage& m) { m.payload.reset(); }},
        {"action", [](FinderMessage& m) { m.payload->action = Action::del; }},
        {"itemID", [](FinderMessage& m) { m.payload->itemID.reset(); }},
        {"path", [](FinderMessage& m) { m.payload->selectedPaths[1] += "x"; }},
        {"path order",
         [](FinderMessage& m) {
             std::swap(m.payload->selectedPaths[0], m.payload->selectedPaths[1]);
         }},
        {"targetPath", [](FinderMessage& m) { m.payload->targetPath = "/"; }},
        {"skipConfirmation", [](FinderMessage& m) { m.payload->skipConfirmation = true; }},
        {"isTruncated", [](FinderMessage& m) { m.payload->isTruncated = true; }},
    };
    for (const auto& [name, change] : changes) {
        // A fresh copy each time keeps the changes from piling up, so a refusal belongs to the one
        // change named.
        FinderMessage tampered = good;
        change(tampered);
        EXPECT_EQ(validate(tampered, kKey, good.timestampMs, kWindow), Failure::badMAC) << name;
    }
    EXPECT_EQ(validate(good, kKey + "x", good.timestampMs, kWindow), Failure::badMAC);
    // An empty key still yields a real HMAC, so it fails as any other wrong key does.
    EXPECT_EQ(validate(good, "", good.timestampMs, kWindow), Failure::badMAC);
}

TEST(FinderMessageSigning, TheCodeIsReadByItsLeadingHexPairs) {
    const FinderMessage good = sealed(click(), kKey);
    std::string upper = good.mac;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string fullwidth;
    for (char c : good.mac) {
        // Maps each digit to its fullwidth form, then writes it as three UTF-8 bytes: '0' becomes
        // U+FF10, or EF BC 90, and 'a' becomes U+FF41, or EF BD 81. Comparing with '9' is enough
        // to tell digits from letters because the code holds only 0-9 and a-f.
        const char32_t wide = c <= '9' ? U'\uFF10' + (c - '0') : U'\uFF41' + (c - 'a');
        fullwidth += static_cast<char>(0xE0 | (wide >> 12));
        fullwidth += static_cast<char>(0x80 | ((wide >> 6) & 0x3F));
        fullwidth += static_cast<char>(0x80 | (wide & 0x3F));
    }
    struct Case {
        std::string mac;
        std::optional<Failure> result;
    };
    // Reading stops at the first pair that is not two digits, and the bytes read so far must equal
    // the 32 expected. Thus "z0" at the end is ignored, while 63 digits give only 31 bytes. The
    // combining accent joins the first digit into one character that is no digit, and the leading
    // space is none either, so both of those give no bytes.
    const std::vector<Case> cases = {
        {upper, std::nullopt},
        {fullwidth, std::nullopt},
        {good.mac + "a", std::nullopt},  // a dangling digit is dropped
        {good.mac + "z", std::nullopt},
        {good.mac + "z0", std::nullopt},
        {good.mac + "ab", Failure::badMAC},  // 33 bytes
        {good.mac.substr(0, 63), Failure::badMAC},
        {good.mac.substr(0, 62), Failure::badMAC},
        {"", Failure::badMAC},
        {good.mac.substr(0, 1) + "\u0301" + good.mac.substr(1), Failure::badMAC},
        {" " + good.mac, Failure::badMAC},
        {std::string(64, '0'), Failure::badMAC},
    };
    for (const auto& c : cases) {
        FinderMessage message = good;
        message.mac = c.mac;
        EXPECT_EQ(validate(message, kKey, good.timestampMs, kWindow), c.result) << c.mac;
    }
}

TEST(FinderMessageSigning, WindowBoundsAreInclusive) {
    struct Case {
        std::int64_t timestampMs;
        std::int64_t nowMs;
        std::int64_t windowMs;
        std::optional<Failure> result;
    };
    const std::int64_t t = 1'717'171'717'171;
    // With a window of kMax, 2^63 - 1, a stamp of kMax read at 0 is exactly that far ahead and
    // passes; read at -1 it is 2^63 ahead and fails. Subtracting such times directly would
    // overflow a signed 64-bit integer. Under a window of -1, an age of 0 lies outside on both
    // sides, and expired is the answer given.
    const std::vector<Case> cases = {
        {t, t, kWindow, std::nullopt},
        {t, t + 60000, kWindow, std::nullopt},
        {t, t + 60001, kWindow, Failure::expired},
        {t, t - 60000, kWindow, std::nullopt},
        {t, t - 60001, kWindow, Failure::fromFuture},
        {t, t, 0, std::nullopt},
        {t, t + 1, 0, Failure::expired},
        {t, t - 1, 0, Failure::fromFuture},
        {t, t, -1, Failure::expired},  // a negative window admits nothing
        {t, t, kMax, std::nullopt},
        {0, kMax, kMax, std::nullopt},
        {0, kMin + 1, kMax, std::nullopt},
        {0, kMin, kMax, Failure::fromFuture},  // ahead by 2^63
        // Ages that do not fit in 64 bits.
        {kMin, kMax, kWindow, Failure::expired},
        {kMin, 1, kMax, Failure::expired},
        {kMax, kMin, kWindow, Failure::fromFuture},
        {kMax, -2, kMax, Failure::fromFuture},
        {kMax, 0, kMax, std::nullopt},
        {kMax, -1, kMax, Failure::fromFuture},
        {kMin, kMin, kWindow, std::nullopt},
    };
    for (const auto& c : cases) {
        // The stamp is signed, so each case seals its own message; changing the stamp afterwards
        // would give badMAC instead of a verdict on age.
        const FinderMessage message = sealed(click(c.timestampMs), kKey);
        EXPECT_EQ(validate(message, kKey, c.nowMs, c.windowMs), c.result)
            << c.timestampMs << " at " << c.nowMs << " within " << c.windowMs;
    }
}

TEST(FinderMessageSigning, AuthenticityDecidesBeforeAge) {
    // Stamped 0, this message would be expired at kMax and fromFuture at kMin if age were judged
    // first.
    FinderMessage forged = sealed(click(0), kKey + "x");
    EXPECT_EQ(validate(forged, kKey, kMax, kWindow), Failure::badMAC);
    EXPECT_EQ(validate(forged, kKey, kMin, kWindow), Failure::badMAC);
    forged.mac.clear();
    // A missing code is refused even at the right time and under an empty key: no bytes never
    // equal the 32 of a computed code.
    EXPECT_EQ(validate(forged, "", 0, kWindow), Failure::badMAC);
}

TEST(FinderMessageSigning, AReceivedPayloadInAnotherLayoutValidates) {
    const FinderMessage good = sealed(click(), kKey);
    // Same fields, other bytes: the members are reordered, the stamp has a decimal point, two
    // characters are escaped and the UUID is in lower case. It validates because the signed
    // content is derived from the decoded message, not from the text received.
    const std::string text =
        "{\"timestampMs\":1000000.0, \"payload\": {\"targetPath\":\"/Users/a\","
        "\"skipConfirmation\":false,\"selectedPaths\":[\"/Users/a/b\",\"/Users/a/\\u62a5\\u544a"
        ".txt\"],\"itemID\":\"c0ffee00-1234-4abc-8def-0123456789ab\",\"isTruncated\":false,"
        "\"action\":\"openWithApp\"}, \"mac\":\"" +
        good.mac + "\", \"kind\":\"click\", \"id\":\"" + good.id + "\"}";
    const auto received = FinderMessageCodec::decode(text);
    ASSERT_TRUE(received);
    EXPECT_EQ(validate(*received, kKey, 1'000'000, kWindow), std::nullopt);
}

// The wire text is written with the payload once; it must be exactly what encoding the sealed
// message gives, whatever the message holds.
TEST(FinderMessageSigning, SealedTextIsTheEncodedSealedMessage) {
    FinderMessage quoted = click();
    // Quotes, a backslash and a line feed must be escaped in the wire text.
    quoted.id = "an \"id\" with\\escapes\n";
    quoted.mac = "a code from before, which sealing replaces";
    FinderMessage bare = click();
    bare.payload->itemID.reset();
    bare.payload->targetPath.reset();
    bare.payload->selectedPaths.clear();
    const std::vector<std::pair<const char*, FinderMessage>> messages = {
        {"click", click()},
        {"ack", FinderMessage(Kind::ack, std::nullopt, -5, "A")},
        {"quoted id and an old code", quoted},
        {"payload without optionals", bare},
        {"stamped at the end of time", click(kMax)},
    };
    for (const auto& [name, message] : messages) {
        // The empty key and one longer than a hash block go through the same comparison as the
        // usual key.
        for (const std::string& key : {kKey, std::string(), std::string(200, 'k')}) {
            EXPECT_EQ(FinderMessageSigning::sealedText(message, key),
                      FinderMessageCodec::encode(sealed(message, key)))
                << name << ", key of " << key.size() << " bytes";
        }
    }

    FinderMessage unwritable = click();
    unwritable.payload->selectedPaths[0] = "\xFF";
    EXPECT_THROW(FinderMessageSigning::sealedText(unwritable, kKey),
                 FinderMessageCodec::EncodeError);
}

// Each thread keeps its last key ready; a code must not depend on which keys came before, nor
// on the thread that computes it.
TEST(FinderMessageSigning, ACodeDoesNotDependOnTheKeysUsedBefore) {
    const FinderMessage message = click();
    // The order matters: a key repeated at once, then replaced, then used again at the end after
    // others. kKey + "x" shares all but its last byte with kKey, and 65 and 64 bytes fall on
    // either side of the block size, where hashing the key first begins.
    const std::vector<std::string> keys = {
        kKey, kKey, "", kKey + "x", std::string(65, 'k'), std::string(64, 'k'), kKey};
    std::vector<std::string> codes;
    for (const auto& key : keys)
        codes.push_back(mac(message, key));
    EXPECT_EQ(codes[0], codes[1]);
    EXPECT_EQ(codes[0], codes[6]);
    EXPECT_NE(codes[0], codes[3]);
    EXPECT_NE(codes[4], codes[5]);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string fromAnotherThread;
        // A new thread has no earlier key to reuse. Joining at once makes its result ready before
        // it is read.
        std::thread([&] { fromAnotherThread = mac(message, keys[i]); }).join();
        EXPECT_EQ(fromAnotherThread, codes[i]) << i;
        const auto code = FinderMessageSigning::hmacSHA256(keys[i], signedContent(message));
        ASSERT_TRUE(code);
        EXPECT_EQ(codes[i], toHex({reinterpret_cast<const char*>(code->data()), code->size()}));
    }
}

TEST(FinderMessageSigning, FailureRawValues) {
    // Pins the exact spelling, capitals included, since a changed string would still compile.
    EXPECT_EQ(rawValue(Failure::badMAC), "badMAC");
    EXPECT_EQ(rawValue(Failure::expired), "expired");
    EXPECT_EQ(rawValue(Failure::fromFuture), "fromFuture");
}

}  // namespace
}  // namespace FinderMenuKit
