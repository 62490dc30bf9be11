// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "menu_kit/messaging/finder_message.h"

// HMAC-SHA256 authentication of messages under the key both sides share. Keys and codes are
// byte strings held in std::string.
namespace FinderMenuKit::FinderMessageSigning {

enum class Failure { badMAC, expired, fromFuture };
inline constexpr std::array<Failure, 3> allFailures = {Failure::badMAC, Failure::expired,
                                                       Failure::fromFuture};

inline constexpr std::int64_t windowMs = 60000;

// kind, id, timestampMs and the payload's canonical text, joined by line feeds.
std::string signedContent(const FinderMessage& message);

// 64 lower-case hexadecimal digits; empty in the one case that the HMAC cannot be computed
// (the crypto library refusing, as a FIPS-restricted one may for a short key), so the message
// goes out unsealed and is refused rather than carrying a code of no meaning.
std::string mac(const FinderMessage& message, std::string_view key);

FinderMessage sealed(FinderMessage message, std::string_view key);

// The wire text of sealed(message, key), FinderMessageCodec::encode of it, with the payload
// written once for both the code and the text. Throws FinderMessageCodec::EncodeError as encode
// does.
std::string sealedText(const FinderMessage& message, std::string_view key);

// Nothing when the message is authentic and stamped within windowMs of nowMs (both bounds
// inclusive). The code is checked before the age, so a forged message never reports its age.
std::optional<Failure> validate(const FinderMessage& message, std::string_view key,
                                std::int64_t nowMs, std::int64_t windowMs);

std::string_view rawValue(Failure failure);

// The raw 32-byte HMAC-SHA256 of data under key; nothing when the crypto library refuses.
std::optional<std::array<unsigned char, 32>> hmacSHA256(std::string_view key,
                                                        std::string_view data);

}  // namespace FinderMenuKit::FinderMessageSigning
