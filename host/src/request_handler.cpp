// SPDX-License-Identifier: MIT
#include "host/src/request_handler.h"

#include "host/shared_state/host_events.h"
#include "menu_kit/messaging/finder_menu_contract.h"
#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/finder_message_signing.h"
#include "menu_kit/text/uuid.h"

namespace KorvaneHost {
namespace {

using FinderMenuKit::FinderMessage;
namespace Signing = FinderMenuKit::FinderMessageSigning;

// Takes a request through a chain of checks that ends in one refusal or in an acknowledged click
// handed to the perform hook. The order matters: an id enters the shared replay guard only after
// the seal and the time have been validated, so a forgery cannot fill the guard or use up the id
// of a real click.
Refusal refusalOf(Signing::Failure failure) {
    switch (failure) {
        case Signing::Failure::badMAC:
            return Refusal::badMAC;
        case Signing::Failure::expired:
            return Refusal::expired;
        case Signing::Failure::fromFuture:
            return Refusal::fromFuture;
    }
    return Refusal::badMAC;
}

}  // namespace

RequestHandler::RequestHandler(std::string key, Hooks hooks)
    : key_(std::move(key)), hooks_(std::move(hooks)) {}

void RequestHandler::handle(const std::optional<std::string>& object,
                            std::optional<KorvaneLinux::ParentWindow> parentWindow) {
    handle(object ? std::optional<std::string_view>(*object) : std::nullopt, hooks_.postEvent,
           std::move(parentWindow));
}

void RequestHandler::handle(std::optional<std::string_view> object, const PostEvent& postEvent,
                            std::optional<KorvaneLinux::ParentWindow> parentWindow) {
    if (!object) {
        hooks_.refuse(Refusal::noText);
        return;
    }
    auto message = FinderMenuKit::FinderMessageCodec::decode(*object);
    if (!message) {
        hooks_.refuse(Refusal::notAMessage);
        return;
    }
    // The extension's ids are UUIDs; anything else would only cost memory in the replay guard
    // for as long as the message could validate. Refused before its code is checked, which is
    // cheaper.
    if (!FinderMenuKit::UUID::parse(message->id)) {
        hooks_.refuse(Refusal::idNotAUUID);
        return;
    }
    // One reading of the clock serves both the validation and the replay guard, so they judge the
    // message's age at the same moment.
    const std::int64_t now = hooks_.nowMs();
    if (auto failure = Signing::validate(*message, key_, now, Signing::windowMs)) {
        hooks_.refuse(refusalOf(*failure));
        return;
    }
    // Looking up and recording the id are one guarded step; otherwise two threads holding the same
    // click could both find it new.
    const bool firstSeen = guard_.update([&](FinderMenuKit::FinderReplayGuard& guard) {
        return guard.admitStamped(message->id, message->timestampMs, now, Signing::windowMs);
    });
    if (!firstSeen) {
        hooks_.refuse(Refusal::seenBefore);
        return;
    }
    // Checked after the guard, so an authentic message of another kind uses up its id too: sent
    // twice, it is refused first as notAClick, then as seenBefore.
    if (message->kind != FinderMessage::Kind::click) {
        hooks_.refuse(Refusal::notAClick);
        return;
    }
    // The extension gives up after three seconds, so the answer goes out before any work.
    if (auto ack = sealedEvent(FinderMessage::Kind::ack, key_, hooks_.nowMs(), message->id)) {
        postEvent(*ack);
    }
    // Such a click has already been acknowledged, so it is logged and not counted as a refusal.
    if (!message->payload) {
        hooks_.log("a click without payload asks for nothing: " + message->id);
        return;
    }
    // Logged before the next call, which moves the payload away.
    hooks_.log("click " + std::string(rawValue(message->payload->action)) + " with " +
               std::to_string(message->payload->selectedPaths.size()) + " items");
    hooks_.perform(std::move(*message->payload), std::move(parentWindow));
}

}  // namespace KorvaneHost
