// SPDX-License-Identifier: MIT
#include "menu_kit/messaging/keyed_hmac.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>

namespace FinderMenuKit::KeyedHMAC {
namespace {

constexpr std::size_t kBlockSize = 64;

// Fetched once for the process; the library keeps it until it is unloaded.
EVP_MAC* hmacAlgorithm() {
    static EVP_MAC* const algorithm = EVP_MAC_fetch(nullptr, OSSL_MAC_NAME_HMAC, nullptr);
    return algorithm;
}

class KeyedContext {
  public:
    KeyedContext() = default;
    KeyedContext(const KeyedContext&) = delete;
    KeyedContext& operator=(const KeyedContext&) = delete;
    ~KeyedContext() { drop(); }

    // The context ready for a new message under the key, or null when the library refuses.
    EVP_MAC_CTX* start(std::string_view key) {
        if (key.size() > key_.size())
            return nullptr;
        if (context_ != nullptr && key.size() == keyLength_ &&
            CRYPTO_memcmp(key.data(), key_.data(), key.size()) == 0) {
            // No key: the context goes back to the keyed state it holds.
            if (EVP_MAC_init(context_, nullptr, 0, nullptr) == 1)
                return context_;
            drop();
        }
        if (context_ == nullptr && hmacAlgorithm() != nullptr)
            context_ = EVP_MAC_CTX_new(hmacAlgorithm());
        if (context_ == nullptr)
            return nullptr;
        char digest[] = "SHA256";
        const OSSL_PARAM parameters[] = {
            OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
            OSSL_PARAM_construct_end()};
        // A null key would mean "keep the old one", so the empty key gets a pointer too.
        static const unsigned char kNoKey = 0;
        const auto* bytes =
            key.empty() ? &kNoKey : reinterpret_cast<const unsigned char*>(key.data());
        if (EVP_MAC_init(context_, bytes, key.size(), parameters) != 1) {
            drop();
            return nullptr;
        }
        key.copy(key_.data(), key.size());
        keyLength_ = key.size();
        return context_;
    }

    void drop() {
        if (context_ != nullptr)
            EVP_MAC_CTX_free(context_);
        context_ = nullptr;
        OPENSSL_cleanse(key_.data(), key_.size());
        keyLength_ = 0;
    }

  private:
    EVP_MAC_CTX* context_ = nullptr;
    // Callers hand in keys no longer than a block.
    std::array<char, kBlockSize> key_{};
    std::size_t keyLength_ = 0;
};

thread_local KeyedContext t_context;

}  // namespace

std::optional<Code> sha256(std::string_view key, std::initializer_list<std::string_view> pieces) {
    // HMAC hashes a key longer than its block and uses the hash in its place; doing that here
    // keeps the remembered key short and a key of any length whole (the library's key length
    // is an int inside).
    Code hashedKey{};
    if (key.size() > kBlockSize) {
        if (EVP_Digest(key.data(), key.size(), hashedKey.data(), nullptr, EVP_sha256(), nullptr) !=
            1)
            return std::nullopt;
        key = std::string_view(reinterpret_cast<const char*>(hashedKey.data()), hashedKey.size());
    }
    EVP_MAC_CTX* context = t_context.start(key);
    if (context == nullptr)
        return std::nullopt;
    for (std::string_view piece : pieces) {
        if (!piece.empty() &&
            EVP_MAC_update(context, reinterpret_cast<const unsigned char*>(piece.data()),
                           piece.size()) != 1) {
            t_context.drop();
            return std::nullopt;
        }
    }
    Code code{};
    std::size_t length = 0;
    if (EVP_MAC_final(context, code.data(), &length, code.size()) != 1 || length != code.size()) {
        t_context.drop();
        return std::nullopt;
    }
    return code;
}

}  // namespace FinderMenuKit::KeyedHMAC
