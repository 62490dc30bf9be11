#include "host/src/request_handler.h"

#include "host/src/host_events.h"
#include "menu_kit/messaging/finder_menu_contract.h"
#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/finder_message_signing.h"
#include "menu_kit/text/uuid.h"

namespace KorvaneHost {
namespace {

using FinderMenuKit::FinderMessage;
namespace Signing = FinderMenuKit::FinderMessageSigning;

}  // namespace

RequestHandler::RequestHandler(std::string key, Hooks hooks)
    : key_(std::move(key)), hooks_(std::move(hooks)) {}

void RequestHandler::handle(const std::optional<std::string>& object) {
    if (!object) {
        hooks_.log("ignored a request that carries no text");
        return;
    }
    auto message = FinderMenuKit::FinderMessageCodec::decode(*object);
    if (!message) {
        hooks_.log("dropped a request that is not a message");
        return;
    }
    // The extension's ids are UUIDs; anything else would only cost memory in the replay guard
    // for as long as the message could validate. Refused before its code is checked, which is
    // cheaper.
    if (!FinderMenuKit::UUID::parse(message->id)) {
        hooks_.log("refused a request whose id is not a UUID");
        return;
    }
    const std::int64_t now = hooks_.nowMs();
    if (auto failure = Signing::validate(*message, key_, now, Signing::windowMs)) {
        hooks_.log("refused a request (" + std::string(Signing::rawValue(*failure)) + ")");
        return;
    }
    if (!guard_.admitStamped(message->id, message->timestampMs, now, Signing::windowMs)) {
        hooks_.log("refused a request seen before: " + message->id);
        return;
    }
    if (message->kind != FinderMessage::Kind::click) {
        hooks_.log("ignored a request of kind " + std::string(rawValue(message->kind)));
        return;
    }
    // The extension gives up after three seconds, so the answer goes out before any work.
    if (auto ack = sealedEvent(FinderMessage::Kind::ack, key_, hooks_.nowMs(), message->id)) {
        hooks_.postEvent(*ack);
    }
    if (!message->payload) {
        hooks_.log("a click without payload asks for nothing: " + message->id);
        return;
    }
    hooks_.log("click " + std::string(rawValue(message->payload->action)) + " with " +
               std::to_string(message->payload->selectedPaths.size()) + " items");
    hooks_.perform(std::move(*message->payload));
}

}  // namespace KorvaneHost
