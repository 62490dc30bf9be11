// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <string_view>

// HMAC-SHA256 of data given in pieces, so a caller never joins them into one buffer first.
//
// Keying an HMAC costs more than hashing a short message, and fetching the algorithm from the
// crypto library's provider costs more still, so each thread keeps one context keyed with the
// last key it used: a receiver that checks every message under the same key pays for it once.
namespace FinderMenuKit::KeyedHMAC {

using Code = std::array<unsigned char, 32>;

// Nothing when the crypto library refuses (as a FIPS-restricted one may for a short key).
std::optional<Code> sha256(std::string_view key, std::initializer_list<std::string_view> pieces);

}  // namespace FinderMenuKit::KeyedHMAC
