// SPDX-License-Identifier: MIT
#include "host/src/request_handler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/finder_message_signing.h"

namespace KorvaneHost {
namespace {

using FinderMenuKit::FinderClickPayload;
using FinderMenuKit::FinderMessage;
namespace Codec = FinderMenuKit::FinderMessageCodec;
namespace Signing = FinderMenuKit::FinderMessageSigning;

// The handler's clock in Harness returns this same value, so a stamp's age is exact: kNow - 500 is
// half a second old however slowly the test runs.
constexpr std::int64_t kNow = 1'700'000'000'000;
// Shared by click's callers and the handler in Harness, so a message sealed with anything else
// fails on its code.
const std::string kKey(32, '\x5a');

// The extension's ids are upper-case UUIDs; the host refuses any other.
std::string idNumber(int n) {
    // 36 characters of UUID (32 hex digits and 4 hyphens) and the terminating NUL.
    char text[37];
    // The number fills the last group, padded with zeros: 0xA1 gives "0000000000A1". Tests use
    // distinct numbers where requests must not count as repeats.
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012X", n);
    return text;
}

// Serves both as what is sent and as what is expected back, so comparing with a fresh one shows
// that the payload came through encoding intact.
FinderClickPayload newFilePayload() {
    FinderClickPayload payload;
    payload.action = FinderClickPayload::Action::newFile;
    payload.targetPath = "/tmp/work";
    return payload;
}

// Stamp, kind and id are set before sealing, so a wrong key, an old stamp or another kind can each
// be tested alone in an otherwise well-formed message.
std::string click(const std::string& id, std::int64_t stampMs, const std::string& key,
                  FinderMessage::Kind kind = FinderMessage::Kind::click) {
    FinderMessage message(kind, newFilePayload(), stampMs, id);
    return Codec::encode(Signing::sealed(message, key));
}

// The callbacks capture `this`, so a Harness must stay where it was made: a copy's handler would
// write into the original's vectors. The handler comes last so that the vectors exist before it
// and outlive it.
struct Harness {
    std::vector<std::string> events;
    std::vector<FinderClickPayload> performed;
    // Filled together with `performed`: the same index in both belongs to the same click.
    std::vector<std::optional<KorvaneLinux::ParentWindow>> windows;
    std::vector<std::string> logged;
    std::vector<Refusal> refused;
    RequestHandler handler{
        kKey,
        {[this](const std::string& text) { events.push_back(text); },
         [this](FinderClickPayload payload, std::optional<KorvaneLinux::ParentWindow> window) {
             performed.push_back(payload);
             windows.push_back(window);
         },
         [this](const std::string& line) { logged.push_back(line); },
         [this](Refusal refusal) { refused.push_back(refusal); }, [] { return kNow; }}};
};

TEST(RequestHandlerTest, AcknowledgesAnAuthenticClickWithItsIdThenPerformsIt) {
    Harness harness;
    harness.handler.handle(click(idNumber(0xA1), kNow - 500, kKey));

    // Stops the test here if nothing was posted, as the next line indexes the vector.
    ASSERT_EQ(harness.events.size(), 1u);
    auto ack = Codec::decode(harness.events[0]);
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->kind, FinderMessage::Kind::ack);
    EXPECT_EQ(ack->id, idNumber(0xA1));
    EXPECT_FALSE(ack->payload);
    // The acknowledgement must itself pass as authentic and fresh under the shared key; nullopt
    // means there is no reason to refuse it.
    EXPECT_EQ(Signing::validate(*ack, kKey, kNow, Signing::windowMs), std::nullopt);
    ASSERT_EQ(harness.performed.size(), 1u);
    EXPECT_EQ(harness.performed[0], newFilePayload());
}

// The window is no part of what is signed: it goes with the click it came with, and a forgery
// that names one is refused all the same.
TEST(RequestHandlerTest, TheWindowAClickCameFromGoesWithItToBePerformed) {
    Harness harness;
    const auto window = KorvaneLinux::ParentWindow::x11(0x3a00007);
    harness.handler.handle(click(idNumber(0xA3), kNow, kKey), window);
    harness.handler.handle(click(idNumber(0xA4), kNow, kKey));
    harness.handler.handle(click(idNumber(0xA5), kNow, "another key"), window);
    // Two entries for three requests: the click without a window records nullopt, and the forged
    // one records nothing.
    EXPECT_EQ(harness.windows,
              (std::vector<std::optional<KorvaneLinux::ParentWindow>>{window, std::nullopt}));
    ASSERT_EQ(harness.performed.size(), 2u);
    EXPECT_EQ(harness.performed[0], newFilePayload());
    EXPECT_EQ(harness.refused, std::vector<Refusal>{Refusal::badMAC});
}

TEST(RequestHandlerTest, AClickPostedTwiceActsOnce) {
    Harness harness;
    // Encoded once and handed over twice, so the second is the same to the byte, id included.
    const std::string text = click(idNumber(0xA2), kNow, kKey);
    harness.handler.handle(text);
    harness.handler.handle(text);
    EXPECT_EQ(harness.events.size(), 1u);
    EXPECT_EQ(harness.performed.size(), 1u);
    EXPECT_EQ(harness.refused, std::vector<Refusal>{Refusal::seenBefore});
}

// Every request here must be neither acknowledged nor performed, and is reported as one refusal
// for its reason, not as a line of its own.
TEST(RequestHandlerTest, RefusesWhatIsNotAFreshAuthenticClick) {
    // `object` is optional so that a request carrying no text can stand beside the others.
    struct Case {
        const char* what;
        std::optional<std::string> object;
        Refusal reason;
    };
    const Case cases[] = {
        {"sealed with another key", click(idNumber(0xB1), kNow, std::string(32, '\x01')),
         Refusal::badMAC},
        {"stamped 61 seconds back", click(idNumber(0xB2), kNow - 61'000, kKey), Refusal::expired},
        {"stamped 61 seconds ahead", click(idNumber(0xB3), kNow + 61'000, kKey),
         Refusal::fromFuture},
        {"unsealed",
         Codec::encode(
             FinderMessage(FinderMessage::Kind::click, newFilePayload(), kNow, idNumber(0xB4))),
         Refusal::badMAC},
        {"not a message", std::string("{\"kind\":\"click\""), Refusal::notAMessage},
        {"no text at all", std::nullopt, Refusal::noText},
        {"an ack", click(idNumber(0xB5), kNow, kKey, FinderMessage::Kind::ack), Refusal::notAClick},
        {"a hostReady", click(idNumber(0xB6), kNow, kKey, FinderMessage::Kind::hostReady),
         Refusal::notAClick},
    };
    for (const Case& c : cases) {
        // A new handler for each case, so the lists hold that case's outcome alone.
        Harness harness;
        harness.handler.handle(c.object);
        EXPECT_TRUE(harness.events.empty()) << c.what;
        EXPECT_TRUE(harness.performed.empty()) << c.what;
        EXPECT_EQ(harness.refused, std::vector<Refusal>{c.reason}) << c.what;
        EXPECT_TRUE(harness.logged.empty()) << c.what;
    }
}

// The kit accepts any id; the host takes only the extension's own form, so a signed sender
// cannot make it hold long ids for the length of the window.
TEST(RequestHandlerTest, RefusesAnIdThatIsNotAUUID) {
    // 36 characters long; one more and one fewer are tried below. The two literals keep the length
    // but put an underscore for the last hyphen, or a G where a hex digit belongs.
    const std::string uuid = idNumber(0xE1);
    const std::string refused[] = {
        "E-1",
        std::string(100 * 1024, 'A'),
        uuid + "0",
        uuid.substr(0, 35),
        "00000000-0000-4000-8000_0000000000E1",
        "G0000000-0000-4000-8000-0000000000E1",
    };
    for (const std::string& id : refused) {
        Harness harness;
        // Properly sealed and fresh, so the id is the one thing left to refuse.
        harness.handler.handle(click(id, kNow, kKey));
        // Cut to 40 characters to keep the 100 KiB id out of a failure's output.
        EXPECT_TRUE(harness.events.empty()) << id.substr(0, 40);
        EXPECT_TRUE(harness.performed.empty()) << id.substr(0, 40);
        EXPECT_EQ(harness.refused, std::vector<Refusal>{Refusal::idNotAUUID}) << id.substr(0, 40);
        EXPECT_TRUE(harness.logged.empty()) << id.substr(0, 40);
    }

    // Either letter case is a UUID.
    Harness harness;
    std::string lower = "c0ffee00-1234-4abc-8def-0123456789ab";
    harness.handler.handle(click(lower, kNow, kKey));
    ASSERT_EQ(harness.events.size(), 1u);
    // The id comes back letter for letter, not turned to upper case.
    EXPECT_EQ(Codec::decode(harness.events[0])->id, lower);
}

// The forgery comes first on purpose: were an id remembered before the code is checked, the real
// click after it would be refused as seen before.
TEST(RequestHandlerTest, AForgedCopyDoesNotUseUpTheIdOfTheRealClick) {
    Harness harness;
    harness.handler.handle(click(idNumber(0xC1), kNow, std::string(32, '\x01')));
    harness.handler.handle(click(idNumber(0xC1), kNow, kKey));
    EXPECT_EQ(harness.events.size(), 1u);
    EXPECT_EQ(harness.performed.size(), 1u);
}

TEST(RequestHandlerTest, AcknowledgesAClickWithoutPayloadButPerformsNothing) {
    Harness harness;
    // Built by hand because click() puts a payload in whatever it makes.
    FinderMessage message(FinderMessage::Kind::click, std::nullopt, kNow, idNumber(0xD1));
    harness.handler.handle(Codec::encode(Signing::sealed(message, kKey)));
    EXPECT_EQ(harness.events.size(), 1u);
    EXPECT_TRUE(harness.performed.empty());
}

}  // namespace
}  // namespace KorvaneHost
