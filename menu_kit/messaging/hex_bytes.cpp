// SPDX-License-Identifier: MIT
#include "menu_kit/messaging/hex_bytes.h"

#include <utf8proc.h>

#include <optional>

#include "menu_kit/text/hex_digit.h"

namespace FinderMenuKit {
namespace {

int digitValue(utf8proc_int32_t c) {
    if (c < 0)
        return -1;
    if (const int ascii = Text::asciiHexDigitValue(static_cast<char32_t>(c)); ascii >= 0)
        return ascii;
    if (c >= 0xFF10 && c <= 0xFF19)
        return c - 0xFF10;
    if (c >= 0xFF21 && c <= 0xFF26)
        return c - 0xFF21 + 10;
    if (c >= 0xFF41 && c <= 0xFF46)
        return c - 0xFF41 + 10;
    return -1;
}

// Walks user-perceived characters. A byte that is not valid UTF-8 stands as a character of its
// own that is no digit.
class CharacterWalk {
  public:
    explicit CharacterWalk(std::string_view text)
        : bytes_(reinterpret_cast<const utf8proc_uint8_t*>(text.data())),
          remaining_(static_cast<utf8proc_ssize_t>(text.size())) {
        advanceCodePoint();
    }

    // The digit value of the next character, -1 when it is no digit, nothing at the end.
    std::optional<int> next() {
        if (!hasCodePoint_ && remaining_ == 0)
            return std::nullopt;
        if (!hasCodePoint_) {
            // An invalid byte: skip it, and it is no digit.
            ++bytes_;
            --remaining_;
            state_ = 0;
            advanceCodePoint();
            return -1;
        }
        const utf8proc_int32_t first = codePoint_;
        int codePoints = 1;
        advanceCodePoint();
        while (hasCodePoint_ && !utf8proc_grapheme_break_stateful(previous_, codePoint_, &state_)) {
            ++codePoints;
            advanceCodePoint();
        }
        return codePoints == 1 ? digitValue(first) : -1;
    }

  private:
    void advanceCodePoint() {
        if (hasCodePoint_)
            previous_ = codePoint_;
        hasCodePoint_ = false;
        if (remaining_ <= 0)
            return;
        utf8proc_int32_t c = -1;
        const utf8proc_ssize_t used = utf8proc_iterate(bytes_, remaining_, &c);
        if (used <= 0 || c < 0)
            return;
        bytes_ += used;
        remaining_ -= used;
        codePoint_ = c;
        hasCodePoint_ = true;
    }

    const utf8proc_uint8_t* bytes_;
    utf8proc_ssize_t remaining_;
    utf8proc_int32_t codePoint_ = 0;
    utf8proc_int32_t previous_ = 0;
    utf8proc_int32_t state_ = 0;
    bool hasCodePoint_ = false;
};

}  // namespace

std::string hexBytes(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() / 2);
    // Plain ASCII needs no character walk: an ASCII character is a character of its own unless
    // a non-ASCII one (a combining mark) follows it, and no two ASCII digits join. So a pair is
    // taken here while both digits are ASCII and the byte after them is too; the walk takes over
    // from the first pair where that does not hold.
    const auto ascii = [&](std::size_t i) { return static_cast<unsigned char>(text[i]) < 0x80; };
    std::size_t i = 0;
    while (i + 1 < text.size() && ascii(i) && ascii(i + 1) &&
           (i + 2 == text.size() || ascii(i + 2))) {
        const int high = Text::asciiHexDigitValue(static_cast<unsigned char>(text[i]));
        const int low = Text::asciiHexDigitValue(static_cast<unsigned char>(text[i + 1]));
        if (high < 0 || low < 0)
            return bytes;
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    if (i + 1 >= text.size() && (i == text.size() || ascii(i)))
        return bytes;  // nothing left, or one ASCII character: a dangling digit or none

    CharacterWalk walk(text.substr(i));
    while (true) {
        const auto high = walk.next();
        if (!high || *high < 0)
            break;
        const auto low = walk.next();
        if (!low || *low < 0)
            break;
        bytes += static_cast<char>(*high * 16 + *low);
    }
    return bytes;
}

}  // namespace FinderMenuKit
