#include "menu_kit/messaging/canonical_json_writer.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "menu_kit/messaging/finder_message_codec.h"

namespace FinderMenuKit::CanonicalJSONWriter {
namespace {

// The escape of each ASCII byte that needs one: length 0 for the bytes written as they are.
struct Escape {
    char bytes[6];
    std::uint8_t length;
};

constexpr std::array<Escape, 128> makeEscapes() {
    std::array<Escape, 128> table{};
    constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t c = 0; c < 0x20; ++c) {
        table[c] = {{'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]}, 6};
    }
    const auto named = [&](char c, char letter) { table[c] = {{'\\', letter}, 2}; };
    named('\b', 'b');
    named('\f', 'f');
    named('\n', 'n');
    named('\r', 'r');
    named('\t', 't');
    named('"', '"');
    named('\\', '\\');
    named('/', '/');
    return table;
}

constexpr auto kEscapes = makeEscapes();

[[noreturn]] void invalidUTF8() {
    throw FinderMessageCodec::EncodeError("text is not valid UTF-8");
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence that starts at text[i] with a lead byte >= 0x80, or 0.
// Overlong forms, surrogates and code points past U+10FFFF are not well formed.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = at(i);
    const std::size_t left = text.size() - i;
    if (lead >= 0xC2 && lead <= 0xDF) {
        return left >= 2 && isContinuation(at(i + 1)) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || !isContinuation(at(i + 1)) || !isContinuation(at(i + 2)))
            return 0;
        const unsigned char second = at(i + 1);
        if (lead == 0xE0 && second < 0xA0)
            return 0;  // overlong
        if (lead == 0xED && second >= 0xA0)
            return 0;  // surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !isContinuation(at(i + 1)) || !isContinuation(at(i + 2)) ||
            !isContinuation(at(i + 3)))
            return 0;
        const unsigned char second = at(i + 1);
        if (lead == 0xF0 && second < 0x90)
            return 0;  // overlong
        if (lead == 0xF4 && second >= 0x90)
            return 0;  // past U+10FFFF
        return 4;
    }
    return 0;
}

// Paths are mostly plain bytes, so they are scanned a block at a time: the position of the first
// byte in a block that needs an escape or is non-ASCII, or kBlock when there is none.
#if defined(__SSE2__)
constexpr std::size_t kBlock = 16;

std::size_t firstSpecialInBlock(const char* block) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
    // A signed comparison: bytes of 0x80 and up count as negative, so they are marked with the
    // controls.
    const __m128i marked = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)),
                                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'))),
                                        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')),
                                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8('/'))));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(marked));
    return mask == 0 ? kBlock : static_cast<std::size_t>(std::countr_zero(mask));
}
#else
constexpr std::size_t kBlock = 8;

// The high bit of each marked byte is set; a borrow can only mark bytes above a true mark, so
// the lowest mark is always a true one.
std::size_t firstSpecialInBlock(const char* block) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    std::uint64_t word = 0;
    std::memcpy(&word, block, sizeof word);
    const auto zeroBytes = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
    const std::uint64_t marked = ((word - kOnes * 0x20) & ~word & kHighs) | (word & kHighs) |
                                 zeroBytes(word ^ (kOnes * '"')) |
                                 zeroBytes(word ^ (kOnes * '\\')) | zeroBytes(word ^ (kOnes * '/'));
    return marked == 0 ? kBlock : static_cast<std::size_t>(std::countr_zero(marked) / 8);
}
#endif

bool isSpecial(unsigned char byte) {
    return byte >= 0x80 || kEscapes[byte].length != 0;
}

// Copies the plain bytes from source[i] on to target and returns where they end. Whole blocks
// are stored even when only part of one is plain: the caller leaves room for that.
std::size_t copyPlain(const char* source, std::size_t i, std::size_t size, char*& target) {
    while (size - i >= kBlock) {
        const std::size_t offset = firstSpecialInBlock(source + i);
        std::memcpy(target, source + i, kBlock);
        target += offset;
        i += offset;
        if (offset != kBlock)
            return i;
    }
    while (i < size && !isSpecial(static_cast<unsigned char>(source[i])))
        *target++ = source[i++];
    return i;
}

}  // namespace

// One pass that validates and writes. Room for the escapes is added as they come, so plain text
// costs a copy and an escape costs a few stores rather than a call that appends to the string.
void appendString(std::string& out, std::string_view text) {
    const char* const source = text.data();
    const std::size_t size = text.size();
    const std::size_t start = out.size();

    // Beyond the text and its quotes, room for this many bytes of escapes; copyPlain's block
    // stores always fit because at least a block of text is still to come when it makes one.
    std::size_t slack = size / 8 + 16;
    out.resize(start + size + 2 + slack);
    std::size_t written = start;
    out[written++] = '"';
    char* target = out.data() + written;

    for (std::size_t i = copyPlain(source, 0, size, target); i < size;
         i = copyPlain(source, i, size, target)) {
        const auto byte = static_cast<unsigned char>(source[i]);
        if (byte >= 0x80) {
            const std::size_t length = sequenceLength(text, i);
            if (length == 0) {
                out.resize(start);
                invalidUTF8();
            }
            std::memcpy(target, source + i, length);
            target += length;
            i += length;
            continue;
        }
        const Escape& escape = kEscapes[byte];
        if (slack < 5) {
            written = static_cast<std::size_t>(target - out.data());
            slack += out.size() / 2 + 16;
            out.resize(out.size() + out.size() / 2 + 16);
            target = out.data() + written;
        }
        if (escape.length == 2) {
            std::memcpy(target, escape.bytes, 2);
        } else {
            std::memcpy(target, escape.bytes, 6);
        }
        target += escape.length;
        slack -= escape.length - 1u;
        ++i;
    }
    *target++ = '"';
    out.resize(static_cast<std::size_t>(target - out.data()));
}

void appendInteger(std::string& out, std::int64_t value) {
    char digits[24];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    out.append(digits, result.ptr);
}

}  // namespace FinderMenuKit::CanonicalJSONWriter
