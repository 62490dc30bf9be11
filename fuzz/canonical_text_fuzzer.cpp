// SPDX-License-Identifier: MIT
// Record fields and home paths compare by canonical equivalence, on texts from files and from
// the file manager. The input is two texts split at the first 0xFF byte (never part of UTF-8).
// Validity agrees with a reading of the UTF-8 rules written out here, equality with comparing
// full decompositions, and equivalence holds across composition and concatenation.
#include <utf8proc.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "menu_kit/text/canonical_text.h"

using namespace FinderMenuKit::Text;

namespace {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool wellFormed(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t value = 0;
        char32_t smallest = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, value = lead & 0x1F, smallest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, value = lead & 0x0F, smallest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, value = lead & 0x07, smallest = 0x10000;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            value = value << 6 | (next & 0x3F);
        }
        if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::string composed(std::string_view text) {
    utf8proc_uint8_t* mapped = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                     static_cast<utf8proc_ssize_t>(text.size()), &mapped,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    KV_FUZZ_CHECK(length >= 0);
    std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owner(mapped, &std::free);
    return std::string(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(length));
}

// Two combining marks of different classes, which decomposition puts in class order.
constexpr std::string_view kMarks = "\xCC\x81\xCC\xA3";  // U+0301, U+0323

void checkOne(const std::string& text) {
    const bool valid = isValidUTF8(text);
    KV_FUZZ_CHECK(valid == wellFormed(text));
    KV_FUZZ_CHECK(canonicallyEqual(text, text));
    const std::string decomposed = canonicalDecomposition(text);
    if (!valid) {
        KV_FUZZ_CHECK(decomposed == text);
        return;
    }
    KV_FUZZ_CHECK(isValidUTF8(decomposed));
    KV_FUZZ_CHECK(canonicalDecomposition(decomposed) == decomposed);
    KV_FUZZ_CHECK(canonicallyEqual(text, decomposed));
    KV_FUZZ_CHECK(canonicallyEqual(composed(text), text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = KorvaneFuzz::text(data, size);
    const auto cut = input.find('\xFF');
    const std::string a(input.substr(0, cut));
    const std::string b(cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1));
    checkOne(a);
    checkOne(b);

    const bool equal = canonicallyEqual(a, b);
    KV_FUZZ_CHECK(canonicallyEqual(b, a) == equal);
    KV_FUZZ_CHECK(equal == (canonicalDecomposition(a) == canonicalDecomposition(b)));
    if (equal && isValidUTF8(a) && isValidUTF8(b)) {
        const std::string marks(kMarks);
        KV_FUZZ_CHECK(canonicallyEqual(a + marks, b + marks));
        KV_FUZZ_CHECK(canonicallyEqual(marks + a, marks + b));
    }
    return 0;
}
