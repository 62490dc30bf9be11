// SPDX-License-Identifier: MIT
#include "menu_kit/text/uuid.h"

#include <openssl/rand.h>

#include <cerrno>
#include <random>
#include <span>

#if __has_include(<sys/random.h>)
#include <sys/random.h>
#endif

#include "menu_kit/text/hex_digit.h"

namespace FinderMenuKit {
namespace {

bool isHyphenPosition(std::size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

// The kernel's random source, read directly. The crypto library's generator has to load the
// library's configuration and seed itself on first use, which costs milliseconds; a process that
// only makes the default configuration's ids, and then replaces them with the file's, would pay
// that at start-up for nothing.
bool kernelRandom(std::span<std::uint8_t> bytes) {
#if __has_include(<sys/random.h>)
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        filled += static_cast<std::size_t>(got);
    }
    return true;
#else
    (void)bytes;
    return false;
#endif
}

}  // namespace

std::optional<UUID> UUID::parse(std::string_view text) {
    if (text.size() != 36) {
        return std::nullopt;
    }
    UUID result;
    std::size_t byte = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (isHyphenPosition(i)) {
            if (text[i] != '-')
                return std::nullopt;
            ++i;
            continue;
        }
        const int high = Text::asciiHexDigitValue(static_cast<unsigned char>(text[i]));
        const int low = Text::asciiHexDigitValue(static_cast<unsigned char>(text[i + 1]));
        if (high < 0 || low < 0 || isHyphenPosition(i + 1))
            return std::nullopt;
        result.bytes[byte++] = static_cast<std::uint8_t>(high * 16 + low);
        i += 2;
    }
    return result;
}

UUID UUID::random() {
    UUID result;
    if (!kernelRandom(result.bytes) &&
        RAND_bytes(result.bytes.data(), static_cast<int>(result.bytes.size())) != 1) {
        // Record ids are no secret; when the secure source is unavailable an id must still be
        // unique, which the OS entropy behind random_device gives.
        std::random_device device;
        for (auto& b : result.bytes) {
            b = static_cast<std::uint8_t>(device());
        }
    }
    result.bytes[6] = static_cast<std::uint8_t>((result.bytes[6] & 0x0F) | 0x40);
    result.bytes[8] = static_cast<std::uint8_t>((result.bytes[8] & 0x3F) | 0x80);
    return result;
}

std::string UUID::uuidString() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return text;
}

}  // namespace FinderMenuKit
