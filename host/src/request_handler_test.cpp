#include "host/src/request_handler.h"

#include <gtest/gtest.h>

#include <vector>

#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/finder_message_signing.h"

namespace KorvaneHost {
namespace {

using FinderMenuKit::FinderClickPayload;
using FinderMenuKit::FinderMessage;
namespace Codec = FinderMenuKit::FinderMessageCodec;
namespace Signing = FinderMenuKit::FinderMessageSigning;

constexpr std::int64_t kNow = 1'700'000'000'000;
const std::string kKey(32, '\x5a');

FinderClickPayload newFilePayload() {
    FinderClickPayload payload;
    payload.action = FinderClickPayload::Action::newFile;
    payload.targetPath = "/tmp/work";
    return payload;
}

std::string click(const std::string& id, std::int64_t stampMs, const std::string& key,
                  FinderMessage::Kind kind = FinderMessage::Kind::click) {
    FinderMessage message(kind, newFilePayload(), stampMs, id);
    return Codec::encode(Signing::sealed(message, key));
}

struct Harness {
    std::vector<std::string> events;
    std::vector<FinderClickPayload> performed;
    std::vector<std::string> logged;
    std::vector<Refusal> refused;
    RequestHandler handler{
        kKey,
        {[this](const std::string& text) { events.push_back(text); },
         [this](FinderClickPayload payload) { performed.push_back(payload); },
         [this](const std::string& line) { logged.push_back(line); },
         [this](Refusal refusal) { refused.push_back(refusal); }, [] { return kNow; }}};
};

TEST(RequestHandlerTest, AcknowledgesAnAuthenticClickWithItsIdThenPerformsIt) {
    Harness harness;
    harness.handler.handle(click("A-1", kNow - 500, kKey));

    ASSERT_EQ(harness.events.size(), 1u);
    auto ack = Codec::decode(harness.events[0]);
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->kind, FinderMessage::Kind::ack);
    EXPECT_EQ(ack->id, "A-1");
    EXPECT_FALSE(ack->payload);
    EXPECT_EQ(Signing::validate(*ack, kKey, kNow, Signing::windowMs), std::nullopt);
    ASSERT_EQ(harness.performed.size(), 1u);
    EXPECT_EQ(harness.performed[0], newFilePayload());
}

TEST(RequestHandlerTest, AClickPostedTwiceActsOnce) {
    Harness harness;
    const std::string text = click("A-2", kNow, kKey);
    harness.handler.handle(text);
    harness.handler.handle(text);
    EXPECT_EQ(harness.events.size(), 1u);
    EXPECT_EQ(harness.performed.size(), 1u);
    EXPECT_EQ(harness.refused, std::vector<Refusal>{Refusal::seenBefore});
}

// Every request here must be neither acknowledged nor performed, and is reported as one refusal
// for its reason, not as a line of its own.
TEST(RequestHandlerTest, RefusesWhatIsNotAFreshAuthenticClick) {
    struct Case {
        const char* what;
        std::optional<std::string> object;
        Refusal reason;
    };
    const Case cases[] = {
        {"sealed with another key", click("B-1", kNow, std::string(32, '\x01')), Refusal::badMAC},
        {"stamped 61 seconds back", click("B-2", kNow - 61'000, kKey), Refusal::expired},
        {"stamped 61 seconds ahead", click("B-3", kNow + 61'000, kKey), Refusal::fromFuture},
        {"unsealed",
         Codec::encode(FinderMessage(FinderMessage::Kind::click, newFilePayload(), kNow, "B-4")),
         Refusal::badMAC},
        {"not a message", std::string("{\"kind\":\"click\""), Refusal::notAMessage},
        {"no text at all", std::nullopt, Refusal::noText},
        {"an ack", click("B-5", kNow, kKey, FinderMessage::Kind::ack), Refusal::notAClick},
        {"a hostReady", click("B-6", kNow, kKey, FinderMessage::Kind::hostReady),
         Refusal::notAClick},
    };
    for (const Case& c : cases) {
        Harness harness;
        harness.handler.handle(c.object);
        EXPECT_TRUE(harness.events.empty()) << c.what;
        EXPECT_TRUE(harness.performed.empty()) << c.what;
        EXPECT_EQ(harness.refused, std::vector<Refusal>{c.reason}) << c.what;
        EXPECT_TRUE(harness.logged.empty()) << c.what;
    }
}

TEST(RequestHandlerTest, AForgedCopyDoesNotUseUpTheIdOfTheRealClick) {
    Harness harness;
    harness.handler.handle(click("C-1", kNow, std::string(32, '\x01')));
    harness.handler.handle(click("C-1", kNow, kKey));
    EXPECT_EQ(harness.events.size(), 1u);
    EXPECT_EQ(harness.performed.size(), 1u);
}

TEST(RequestHandlerTest, AcknowledgesAClickWithoutPayloadButPerformsNothing) {
    Harness harness;
    FinderMessage message(FinderMessage::Kind::click, std::nullopt, kNow, "D-1");
    harness.handler.handle(Codec::encode(Signing::sealed(message, kKey)));
    EXPECT_EQ(harness.events.size(), 1u);
    EXPECT_TRUE(harness.performed.empty());
}

}  // namespace
}  // namespace KorvaneHost
