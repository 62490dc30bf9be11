// SPDX-License-Identifier: MIT
#include "menu_kit/messaging/finder_message_signing.h"

#include <openssl/crypto.h>

#include <charconv>
#include <iterator>

#include "menu_kit/messaging/canonical_json_writer.h"
#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/hex_bytes.h"
#include "menu_kit/messaging/keyed_hmac.h"
#include "menu_kit/messaging/message_age.h"
#include "menu_kit/messaging/message_writer.h"

namespace FinderMenuKit::FinderMessageSigning {
namespace {

// The signed content before the payload text: kind, id and time stamp, each ended by a line
// feed. Kept apart from the payload so neither is copied next to the other.
struct Header {
    char stamp[24];
    std::size_t stampLength;

    explicit Header(std::int64_t timestampMs) {
        const auto result = std::to_chars(std::begin(stamp), std::end(stamp) - 1, timestampMs);
        *result.ptr = '\n';
        stampLength = static_cast<std::size_t>(result.ptr + 1 - stamp);
    }
    std::string_view stampLine() const { return {stamp, stampLength}; }
};

std::optional<KeyedHMAC::Code> codeOf(const FinderMessage& message, std::string_view payloadText,
                                      std::string_view key) {
    const Header header(message.timestampMs);
    return KeyedHMAC::sha256(
        key, {rawValue(message.kind), "\n", message.id, "\n", header.stampLine(), payloadText});
}

// The payload's canonical text, or the empty text for none or for one that cannot be written.
std::string payloadTextOf(const FinderMessage& message) {
    std::string text;
    if (message.payload) {
        text.reserve(MessageWriter::estimatedSize(*message.payload));
        try {
            MessageWriter::appendPayload(text, *message.payload);
        } catch (const FinderMessageCodec::EncodeError&) {
            text.clear();  // an unwritable payload signs as none
        }
    }
    return text;
}

void appendHex(char* out, const KeyedHMAC::Code& code) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (unsigned char byte : code) {
        *out++ = kDigits[byte >> 4];
        *out++ = kDigits[byte & 0x0F];
    }
}

constexpr std::size_t kMacDigits = 64;

}  // namespace

std::optional<std::array<unsigned char, 32>> hmacSHA256(std::string_view key,
                                                        std::string_view data) {
    return KeyedHMAC::sha256(key, {data});
}

std::string signedContent(const FinderMessage& message) {
    const Header header(message.timestampMs);
    const std::string_view kind = rawValue(message.kind);
    std::string content;
    content.reserve(kind.size() + message.id.size() + 24 +
                    (message.payload ? MessageWriter::estimatedSize(*message.payload) : 0));
    content += kind;
    content += '\n';
    content += message.id;
    content += '\n';
    content += header.stampLine();
    content += payloadTextOf(message);
    return content;
}

std::string mac(const FinderMessage& message, std::string_view key) {
    const auto code = codeOf(message, payloadTextOf(message), key);
    if (!code)
        return {};
    std::string text(kMacDigits, '\0');
    appendHex(text.data(), *code);
    return text;
}

FinderMessage sealed(FinderMessage message, std::string_view key) {
    message.mac = mac(message, key);
    return message;
}

std::string sealedText(const FinderMessage& message, std::string_view key) {
    // The message is written once with room for the code; the code is then taken over the
    // payload text where it stands in the written message and put in its place.
    static const std::string kRoom(kMacDigits, '0');
    std::string text;
    text.reserve(message.payload ? MessageWriter::estimatedSize(*message.payload) : 160);
    MessageWriter::Placement placement;
    MessageWriter::appendMessage(text, message, kRoom, placement);
    const std::string_view payloadText =
        std::string_view(text).substr(placement.payloadStart, placement.payloadLength);
    if (const auto code = codeOf(message, payloadText, key)) {
        appendHex(text.data() + placement.macStart, *code);
    } else {
        text.erase(placement.macStart, kMacDigits);
    }
    return text;
}

std::optional<Failure> validate(const FinderMessage& message, std::string_view key,
                                std::int64_t nowMs, std::int64_t windowMs) {
    if (message.mac.empty())
        return Failure::badMAC;
    const std::string expected = hexBytes(message.mac);
    const auto actual = codeOf(message, payloadTextOf(message), key);
    // The length is no secret; only the bytes are compared in constant time.
    if (!actual || expected.size() != actual->size() ||
        CRYPTO_memcmp(expected.data(), actual->data(), actual->size()) != 0)
        return Failure::badMAC;
    switch (MessageAge::judge(nowMs, message.timestampMs, windowMs)) {
        case MessageAge::Verdict::tooOld:
            return Failure::expired;
        case MessageAge::Verdict::tooNew:
            return Failure::fromFuture;
        case MessageAge::Verdict::within:
            break;
    }
    return std::nullopt;
}

std::string_view rawValue(Failure failure) {
    switch (failure) {
        case Failure::badMAC:
            return "badMAC";
        case Failure::expired:
            return "expired";
        case Failure::fromFuture:
            return "fromFuture";
    }
    return {};
}

}  // namespace FinderMenuKit::FinderMessageSigning
