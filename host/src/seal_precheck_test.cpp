// SPDX-License-Identifier: MIT
#include "host/src/seal_precheck.h"

#include <gtest/gtest.h>

#include <string>

#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/finder_message_signing.h"

namespace KorvaneHost {
namespace {

using FinderMenuKit::FinderClickPayload;
using FinderMenuKit::FinderMessage;
using Verdict = SealPrecheck::Verdict;
namespace Codec = FinderMenuKit::FinderMessageCodec;
namespace Signing = FinderMenuKit::FinderMessageSigning;

// Seals messages with the kit's own signing and codec, alters the text in one place at a time and
// checks the verdict on each. The rows expected to be sealed tie the precheck to the writer: if
// the codec changed its key order or spacing, they would fail. Those rows also go through the full
// decode and validation, which must agree.
constexpr std::int64_t kNow = 1'700'000'000'000;
const std::string kKey(32, '\x5a');
const std::string kID = "5C1B6A10-2F7E-4C4B-9D0A-6E4F2B8C1D3E";

// The paths hold non-ASCII characters, quotation marks and a tab, so the encoded payload contains
// escapes. It is hashed as it stands in the text, so these must not matter, unlike an escape in
// the id.
FinderClickPayload payload() {
    FinderClickPayload payload;
    payload.action = FinderClickPayload::Action::newFile;
    payload.selectedPaths = {"/home/ada/notes.txt", "/home/ada/写作/草稿.md",
                             "/home/ada/\"quoted\"\tname"};
    payload.targetPath = "/home/ada";
    return payload;
}

std::string sealedText(std::optional<FinderClickPayload> body, std::int64_t stampMs = kNow,
                       FinderMessage::Kind kind = FinderMessage::Kind::click) {
    return Codec::encode(Signing::sealed(FinderMessage(kind, std::move(body), stampMs, kID), kKey));
}

// Changes the first occurrence only. A missing `from` is reported and then makes replace() throw,
// so a row cannot quietly test the unaltered text.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(SealPrecheckTest, KnowsTheWritersOwnSealedTextAndNothingElse) {
    const std::string click = sealedText(payload());
    // Read back from the decoded message, so that the rows below can find the code in the text and
    // alter it.
    const std::string mac = Codec::decode(click)->mac;
    std::string upperMac = mac;
    for (char& c : upperMac) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    struct Case {
        const char* what;
        std::string text;
        Verdict verdict;
    };
    // The altered rows stop at different steps. The changed path and time stamp keep the layout
    // and fail only when the codes are compared; the leading zero fails the integer rule, and the
    // code of 65 digits fails before any HMAC is computed.
    const Case cases[] = {
        {"a sealed click", click, Verdict::sealed},
        {"an ack without payload", sealedText(std::nullopt, kNow, FinderMessage::Kind::ack),
         Verdict::sealed},
        {"a negative time stamp", sealedText(payload(), -5), Verdict::sealed},
        {"its code in upper case", replaced(click, mac, upperMac), Verdict::sealed},
        {"sealed with another key",
         Codec::encode(
             Signing::sealed(FinderMessage(FinderMessage::Kind::click, payload(), kNow, kID),
                             std::string(32, '\x01'))),
         Verdict::unproven},
        {"a path changed after sealing", replaced(click, "notes", "notez"), Verdict::unproven},
        {"the time stamp changed", replaced(click, std::to_string(kNow), std::to_string(kNow + 1)),
         Verdict::unproven},
        {"a leading zero on the time stamp",
         replaced(click, std::to_string(kNow), "0" + std::to_string(kNow)), Verdict::unproven},
        {"a space after the first brace", replaced(click, "{\"id\"", "{ \"id\""),
         Verdict::unproven},
        {"an escape in the id", replaced(click, "5C1B", "\\u0035C1B"), Verdict::unproven},
        {"one more digit on the code", replaced(click, mac, mac + "0"), Verdict::unproven},
        {"nothing after the payload", click.substr(0, click.find(",\"timestampMs\"")) + "}",
         Verdict::unproven},
        {"empty", "", Verdict::unproven},
        {"not JSON", std::string(100, '{'), Verdict::unproven},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SealPrecheck::check(c.text, kKey), c.verdict) << c.what;
        // What the precheck calls sealed, the full check accepts.
        if (c.verdict == Verdict::sealed) {
            auto message = Codec::decode(c.text);
            ASSERT_TRUE(message) << c.what;
            // The message's own time stamp is passed as the current time, so its age is zero and
            // the row stamped -5 is not turned down as too old. No value returned means no
            // objection.
            EXPECT_EQ(Signing::validate(*message, kKey, message->timestampMs, Signing::windowMs),
                      std::nullopt)
                << c.what;
        }
    }
}

}  // namespace
}  // namespace KorvaneHost
