// SPDX-License-Identifier: MIT
#include "host/src/seal_precheck.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace KorvaneHost::SealPrecheck {
namespace {

// Decides from the raw text of a request whether a holder of the key wrote it. check() has the
// text cut into slices, turns the hex code among them into bytes, recomputes the HMAC over the
// other slices and compares the two. A step that fails ends in unproven, so a text that cannot be
// read this way is left to the full decode. The slices are views into the caller's text and are
// valid only as long as it is.
constexpr std::size_t kCodeDigits = 64;

// Walks the fixed front part of the text from left to right. A step that fails leaves rest_ where
// it was.
class Cursor {
  public:
    explicit Cursor(std::string_view text) : rest_(text) {}

    bool skip(std::string_view literal) {
        if (!rest_.starts_with(literal))
            return false;
        rest_.remove_prefix(literal.size());
        return true;
    }

    // The characters up to the next quotation mark, which is consumed; nothing when the string
    // holds an escape, whose decoded form would differ from its bytes.
    std::optional<std::string_view> plainString() {
        const std::size_t end = rest_.find_first_of("\"\\");
        if (end == std::string_view::npos || rest_[end] != '"')
            return std::nullopt;
        std::string_view value = rest_.substr(0, end);
        rest_.remove_prefix(end + 1);
        return value;
    }

    std::string_view rest() const { return rest_; }

  private:
    std::string_view rest_;
};

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Needs exactly 64 digits, two to a byte with the high one first: "a7" gives 10 * 16 + 7 = 167.
// Letters of either case give the same bytes, so the case of the code does not affect the verdict.
std::optional<std::array<unsigned char, 32>> codeBytes(std::string_view digits) {
    if (digits.size() != kCodeDigits)
        return std::nullopt;
    std::array<unsigned char, 32> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = hexValue(digits[2 * i]);
        const int low = hexValue(digits[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return bytes;
}

// The time stamp as the writer prints it: no plus sign, no leading zero, no "-0".
bool isCanonicalInteger(std::string_view digits) {
    const bool negative = digits.starts_with('-');
    if (negative)
        digits.remove_prefix(1);
    // 19 digits is the length of the largest signed 64-bit value, and the sign is not counted.
    // 9999999999999999999 passes as well, but the digits are hashed as text and never converted
    // here, so nothing can overflow.
    if (digits.empty() || digits.size() > 19 ||
        (digits[0] == '0' && (negative || digits.size() > 1)))
        return false;
    return digits.find_first_not_of("0123456789") == std::string_view::npos;
}

// The payload stays empty when the message has none; the other four are set whenever
// canonicalSlices() returns a value.
struct Slices {
    std::string_view kind, id, code, payload, timestamp;
};

// {"id":"…","kind":"…","mac":"…"[,"payload":{…}],"timestampMs":N}, the time stamp found from
// the end so that the payload is never scanned.
std::optional<Slices> canonicalSlices(std::string_view text) {
    Slices slices;
    Cursor cursor(text);
    std::optional<std::string_view> id, kind, code;
    // Each literal takes the opening quotation mark of its value and plainString() takes the
    // closing one, so the next literal has to start at the comma.
    if (!cursor.skip("{\"id\":\"") || !(id = cursor.plainString()) ||
        !cursor.skip(",\"kind\":\"") || !(kind = cursor.plainString()) ||
        !cursor.skip(",\"mac\":\"") || !(code = cursor.plainString()))
        return std::nullopt;
    std::string_view rest = cursor.rest();
    if (!rest.ends_with('}'))
        return std::nullopt;
    rest.remove_suffix(1);
    // In `"timestampMs":-5` the last character outside the set is the colon, so the slice is "-5".
    // If there is no such character, npos + 1 wraps to 0 and the whole rest becomes the stamp; the
    // key is then missing before it and the text is turned down.
    const std::size_t digitsAt = rest.find_last_not_of("-0123456789") + 1;
    slices.timestamp = rest.substr(digitsAt);
    rest.remove_suffix(slices.timestamp.size());
    constexpr std::string_view stampKey = ",\"timestampMs\":";
    constexpr std::string_view payloadKey = ",\"payload\":";
    if (!isCanonicalInteger(slices.timestamp) || !rest.ends_with(stampKey))
        return std::nullopt;
    rest.remove_suffix(stampKey.size());
    // Only the outer braces of the payload are looked at. A change between them shows up as a
    // different HMAC.
    if (!rest.empty()) {
        if (!rest.starts_with(payloadKey))
            return std::nullopt;
        slices.payload = rest.substr(payloadKey.size());
        if (!slices.payload.starts_with('{') || !slices.payload.ends_with('}'))
            return std::nullopt;
    }
    slices.id = *id;
    slices.kind = *kind;
    slices.code = *code;
    return slices;
}

// HMAC-SHA256 over the slices and their line feeds as they stand in the text: a payload of
// megabytes is hashed where it lies, never copied.
std::optional<std::array<unsigned char, 32>> codeOf(const Slices& slices, std::string_view key) {
    // Fetched on the first call and shared by later ones, whichever thread they come from. A
    // failed fetch is kept too, and every check is then unproven.
    static EVP_MAC* const hmac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    if (hmac == nullptr) {
        return std::nullopt;
    }
    std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> context(EVP_MAC_CTX_new(hmac),
                                                                      EVP_MAC_CTX_free);
    // A writable array, because the OpenSSL function takes a char*; the size 0 makes it measure
    // the string itself.
    char digest[] = "SHA256";
    const OSSL_PARAM parameters[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0), OSSL_PARAM_END};
    static const unsigned char noKey = 0;  // OpenSSL wants a pointer even for the empty key
    const auto* keyBytes =
        key.empty() ? &noKey : reinterpret_cast<const unsigned char*>(key.data());
    if (!context || EVP_MAC_init(context.get(), keyBytes, key.size(), parameters) != 1) {
        return std::nullopt;
    }
    const auto add = [&context](std::string_view part) {
        return EVP_MAC_update(context.get(), reinterpret_cast<const unsigned char*>(part.data()),
                              part.size()) == 1;
    };
    std::array<unsigned char, 32> code{};
    std::size_t length = 0;
    // The order and the line feeds must match what the signing side hashes, or no message would
    // come out as sealed. Without a payload the input ends at the third line feed.
    if (!add(slices.kind) || !add("\n") || !add(slices.id) || !add("\n") ||
        !add(slices.timestamp) || !add("\n") || !add(slices.payload) ||
        EVP_MAC_final(context.get(), code.data(), &length, code.size()) != 1 ||
        length != code.size()) {
        return std::nullopt;
    }
    return code;
}

}  // namespace

Verdict check(std::string_view text, std::string_view key) {
    const auto slices = canonicalSlices(text);
    if (!slices)
        return Verdict::unproven;
    const auto expected = codeBytes(slices->code);
    if (!expected)
        return Verdict::unproven;
    const auto actual = codeOf(*slices, key);
    // The comparison takes the same time wherever the first difference lies, so its duration does
    // not tell a sender how much of a guessed code was right.
    if (!actual || CRYPTO_memcmp(actual->data(), expected->data(), actual->size()) != 0)
        return Verdict::unproven;
    return Verdict::sealed;
}

}  // namespace KorvaneHost::SealPrecheck
