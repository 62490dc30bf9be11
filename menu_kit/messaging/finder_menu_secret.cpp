// SPDX-License-Identifier: MIT
#include "menu_kit/messaging/finder_menu_secret.h"

#include <openssl/rand.h>

#include <climits>

namespace FinderMenuKit::FinderMenuSecret {
namespace {

// Makes a key by letting a random source, OpenSSL's by default, fill a zeroed 32-byte string;
// RAND_bytes takes an int length, hence the range check before the cast.
bool systemRandom(unsigned char* buffer, std::size_t length) {
    return length <= INT_MAX && RAND_bytes(buffer, static_cast<int>(length)) == 1;
}

}  // namespace

std::optional<std::string> generateKey() {
    return generateKey(&systemRandom);
}

std::optional<std::string> generateKey(RandomSource source) {
    std::string key(keyLength, '\0');
    // Null is tested before the call, and a failed source's partial bytes are dropped.
    if (source == nullptr || !source(reinterpret_cast<unsigned char*>(key.data()), key.size()))
        return std::nullopt;
    return key;
}

}  // namespace FinderMenuKit::FinderMenuSecret
