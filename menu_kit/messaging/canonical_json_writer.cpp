// SPDX-License-Identifier: MIT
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

// Length of the well-formed UTF-8 sequence that starts at p with a lead byte >= 0x80, or 0.
// Overlong forms, surrogates and code points past U+10FFFF are not well formed.
std::size_t sequenceLength(const unsigned char* p, const unsigned char* end) {
    const unsigned char lead = p[0];
    const auto left = static_cast<std::size_t>(end - p);
    if (lead >= 0xC2 && lead <= 0xDF) {
        return left >= 2 && isContinuation(p[1]) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || !isContinuation(p[1]) || !isContinuation(p[2]))
            return 0;
        if (lead == 0xE0 && p[1] < 0xA0)
            return 0;  // overlong
        if (lead == 0xED && p[1] >= 0xA0)
            return 0;  // surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !isContinuation(p[1]) || !isContinuation(p[2]) || !isContinuation(p[3]))
            return 0;
        if (lead == 0xF0 && p[1] < 0x90)
            return 0;  // overlong
        if (lead == 0xF4 && p[1] >= 0x90)
            return 0;  // past U+10FFFF
        return 4;
    }
    return 0;
}

// Paths are mostly plain bytes, so they are scanned a block at a time: bit k of the mask is set
// when byte k of the block needs an escape or is non-ASCII.
#if defined(__SSE2__)
constexpr std::size_t kBlock = 16;

unsigned specialMask(const unsigned char* block) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
    // A signed comparison: bytes of 0x80 and up count as negative, so they are marked with the
    // controls.
    const __m128i marked = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)),
                                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'))),
                                        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')),
                                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8('/'))));
    return static_cast<unsigned>(_mm_movemask_epi8(marked));
}
#else
constexpr std::size_t kBlock = 8;

bool isSpecial(unsigned char byte) {
    return byte >= 0x80 || kEscapes[byte].length != 0;
}

unsigned specialMask(const unsigned char* block) {
    unsigned mask = 0;
    for (std::size_t k = 0; k < kBlock; ++k)
        mask |= static_cast<unsigned>(isSpecial(block[k])) << k;
    return mask;
}
#endif

// Room kept beyond what the rest of the text needs when copied plain: a whole block stored past
// the last plain byte, and the longest escape.
constexpr std::size_t kSlack = kBlock + 8;
// The most that the escapes of one block write beyond the bytes they replace.
constexpr std::size_t kBlockGrowth = 5 * kBlock;
static_assert(2 + kSlack + kBlockGrowth <= workingRoom);

// Copies count (at most kBlock) plain bytes; a whole block when the source has one, because a
// store of constant size is a single instruction.
void copyPlain(char* target, const unsigned char* from, std::size_t count,
               const unsigned char* end) {
    if (static_cast<std::size_t>(end - from) >= kBlock) {
        std::memcpy(target, from, kBlock);
    } else {
        std::memcpy(target, from, count);
    }
}

}  // namespace

// One pass that validates and writes. Plain text is copied a block at a time. In a block that
// holds escapes or non-ASCII characters, each one is found from the block's mask, so the cost of
// one is a few stores rather than a new scan. The output always has room for the rest of the
// text copied plain plus kSlack; only escapes, which write more than they read, use that up, so
// before a block with escapes the output grows if the block could use more than is left.
void appendString(std::string& out, std::string_view text) {
    const auto* source = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* const end = source + text.size();
    const std::size_t start = out.size();
    out.resize(start + 2 + text.size() + text.size() / 8 + kSlack + kBlockGrowth);
    char* target = out.data() + start;
    char* limit = out.data() + out.size();
    *target++ = '"';

    while (source != end) {
        // The step is a constant, not the scan's result, so the next load need not wait for
        // this block's scan: the loop runs at the speed of the loads.
        while (static_cast<std::size_t>(end - source) >= kBlock && specialMask(source) == 0) {
            std::memcpy(target, source, kBlock);
            source += kBlock;
            target += kBlock;
        }
        const auto left = static_cast<std::size_t>(end - source);
        if (left == 0)
            break;
        const std::size_t blockLength = left < kBlock ? left : kBlock;
        unsigned mask = 0;
        if (left >= kBlock) {
            mask = specialMask(source);
        } else {
            unsigned char tail[kBlock] = {};
            std::memcpy(tail, source, left);
            mask = specialMask(tail) & ((1u << left) - 1);
        }

        // Each escape in the block may write up to five bytes more than it reads.
        if (static_cast<std::size_t>(limit - target) < left + kSlack + kBlockGrowth) {
            const auto written = static_cast<std::size_t>(target - out.data());
            out.resize(out.size() + left + kSlack + kBlockGrowth);
            target = out.data() + written;
            limit = out.data() + out.size();
        }

        std::size_t at = 0;  // bytes of the block taken so far; a character may reach past it
        while (mask != 0) {
            const auto special = static_cast<std::size_t>(std::countr_zero(mask));
            copyPlain(target, source + at, special - at, end);
            target += special - at;
            const unsigned char* const here = source + special;
            std::size_t taken = 1;
            if (*here < 0x80) {
                if (*here == '/') {
                    // Every path separator: with the length a constant, the next store does not
                    // wait for a look-up in the table.
                    std::memcpy(target, "\\/", 2);
                    target += 2;
                } else {
                    const Escape& escape = kEscapes[*here];
                    std::memcpy(target, escape.bytes, sizeof escape.bytes);
                    target += escape.length;
                }
            } else {
                taken = sequenceLength(here, end);
                switch (taken) {
                    case 2:
                        std::memcpy(target, here, 2);
                        break;
                    case 3:
                        std::memcpy(target, here, 2);
                        target[2] = static_cast<char>(here[2]);
                        break;
                    case 4:
                        std::memcpy(target, here, 4);
                        break;
                    default:
                        out.resize(start);
                        invalidUTF8();
                }
                target += taken;
            }
            at = special + taken;
            mask = at >= kBlock ? 0 : mask & (~0u << at);
        }
        if (at < blockLength) {
            copyPlain(target, source + at, blockLength - at, end);
            target += blockLength - at;
            at = blockLength;
        }
        source += at;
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
