#include "menu_kit/messaging/finder_message_signing.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <climits>

#include "menu_kit/messaging/canonical_json_writer.h"
#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/hex_bytes.h"
#include "menu_kit/messaging/message_age.h"
#include "menu_kit/messaging/message_writer.h"

namespace FinderMenuKit::FinderMessageSigning {

std::optional<std::array<unsigned char, 32>> hmacSHA256(std::string_view key,
                                                        std::string_view data) {
    // HMAC hashes any key longer than its block first; doing that here keeps a key of more than
    // INT_MAX bytes from being cut short by OpenSSL's int length.
    std::array<unsigned char, 32> hashedKey{};
    if (key.size() > static_cast<std::size_t>(INT_MAX)) {
        EVP_Digest(key.data(), key.size(), hashedKey.data(), nullptr, EVP_sha256(), nullptr);
        key = std::string_view(reinterpret_cast<const char*>(hashedKey.data()), hashedKey.size());
    }
    // OpenSSL wants a non-null key pointer even for the empty key.
    static const char kNoKey = 0;
    const char* keyBytes = key.empty() ? &kNoKey : key.data();
    std::array<unsigned char, 32> code{};
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), keyBytes, static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(data.data()), data.size(), code.data(),
             &length) == nullptr ||
        length != code.size())
        return std::nullopt;
    return code;
}

std::string signedContent(const FinderMessage& message) {
    const std::string_view kind = rawValue(message.kind);
    std::string content;
    content.reserve(kind.size() + message.id.size() + 24 +
                    (message.payload ? MessageWriter::estimatedSize(*message.payload) : 0));
    content += kind;
    content += '\n';
    content += message.id;
    content += '\n';
    CanonicalJSONWriter::appendInteger(content, message.timestampMs);
    content += '\n';
    if (message.payload) {
        const std::size_t payloadStart = content.size();
        try {
            MessageWriter::appendPayload(content, *message.payload);
        } catch (const FinderMessageCodec::EncodeError&) {
            content.resize(payloadStart);  // an unwritable payload signs as none
        }
    }
    return content;
}

std::string mac(const FinderMessage& message, std::string_view key) {
    static constexpr char kDigits[] = "0123456789abcdef";
    const auto code = hmacSHA256(key, signedContent(message));
    if (!code)
        return {};
    std::string text;
    text.reserve(code->size() * 2);
    for (unsigned char byte : *code) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

FinderMessage sealed(FinderMessage message, std::string_view key) {
    message.mac = mac(message, key);
    return message;
}

std::optional<Failure> validate(const FinderMessage& message, std::string_view key,
                                std::int64_t nowMs, std::int64_t windowMs) {
    if (message.mac.empty())
        return Failure::badMAC;
    const std::string expected = hexBytes(message.mac);
    const auto actual = hmacSHA256(key, signedContent(message));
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
