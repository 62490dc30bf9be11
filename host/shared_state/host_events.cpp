// SPDX-License-Identifier: MIT
#include "host/shared_state/host_events.h"

#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/finder_message_signing.h"
#include "menu_kit/text/uuid.h"

namespace KorvaneHost {

// Builds a message without payload, seals it with the key and encodes the sealed form to text, in
// that order, because the text must carry the seal. The time comes from the caller.
KorvaneLinux::Result<std::string> sealedEvent(FinderMenuKit::FinderMessage::Kind kind,
                                              const std::string& key, std::int64_t nowMs,
                                              std::optional<std::string> id) {
    FinderMenuKit::FinderMessage message(
        kind, std::nullopt, nowMs,
        id ? std::move(*id) : FinderMenuKit::UUID::random().uuidString());
    // Only EncodeError becomes a failed result; any other exception passes on to the caller.
    try {
        return FinderMenuKit::FinderMessageCodec::encode(
            FinderMenuKit::FinderMessageSigning::sealed(std::move(message), key));
    } catch (const FinderMenuKit::FinderMessageCodec::EncodeError& error) {
        return KorvaneLinux::Result<std::string>::failure(error.what());
    }
}

}  // namespace KorvaneHost
