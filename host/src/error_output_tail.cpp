// SPDX-License-Identifier: MIT
#include "host/src/error_output_tail.h"

#include <glib.h>

#include <cstdio>

#include "linux/valid_text.h"

namespace KorvaneHost {
namespace {

// Keeps a bounded tail of a program's error output and turns its last non-blank line into
// displayable text. add() stores raw bytes and may cut inside a character; lastLine() repairs that
// start, then passes the line through shownText() for cleaning.
bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

std::string escaped(gunichar character) {
    char text[16];
    std::snprintf(text, sizeof text, character < 0x100 ? "\\x%02x" : "\\u%04x",
                  static_cast<unsigned>(character));
    return text;
}

}  // namespace

void ErrorOutputTail::add(std::string_view written) {
    if (written.size() >= kKeptBytes) {
        // Exactly kKeptBytes arriving while nothing is kept loses nothing, so it does not count as
        // a cut.
        cut_ = cut_ || written.size() > kKeptBytes || !kept_.empty();
        kept_.assign(written.substr(written.size() - kKeptBytes));
        return;
    }
    kept_.append(written);
    if (kept_.size() > kKeptBytes) {
        kept_.erase(0, kept_.size() - kKeptBytes);
        cut_ = true;
    }
}

std::string ErrorOutputTail::lastLine() const {
    std::string_view text = kept_;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' ||
                             text.back() == '\0')) {
        text.remove_suffix(1);
    }
    const auto newline = text.find_last_of('\n');
    // With a newline still in the tail, the last line is whole, whatever was dropped before it.
    bool cut = newline == std::string_view::npos && cut_;
    if (newline != std::string_view::npos) {
        text.remove_prefix(newline + 1);
    }
    // A line of 300 bytes loses its first 60. The limit applies before escaping, so the result can
    // be longer.
    if (text.size() > kShownBytes) {
        text.remove_prefix(text.size() - kShownBytes);
        cut = true;
    }
    if (cut) {
        // Where the text was cut is no place to start a character.
        while (!text.empty() && isContinuationByte(text.front())) {
            text.remove_prefix(1);
        }
    }
    const std::string line = shownText(text);
    return cut && !line.empty() ? "…" + line : line;
}

// NULs go first because the loop below stops at one.
std::string shownText(std::string_view text) {
    std::string withoutNuls;
    withoutNuls.reserve(text.size());
    for (char byte : text) {
        if (byte != '\0') {
            withoutNuls.push_back(byte);
        }
    }
    const std::string valid = KorvaneLinux::validUTF8(withoutNuls);
    std::string shown;
    shown.reserve(valid.size());
    for (const char* at = valid.c_str(); *at != '\0'; at = g_utf8_next_char(at)) {
        const gunichar character = g_utf8_get_char(at);
        // Tested before the control characters, since a tab is one too and would be escaped.
        if (character == '\t') {
            shown.push_back(' ');
        } else if (g_unichar_iscntrl(character) || g_unichar_type(character) == G_UNICODE_FORMAT) {
            shown += escaped(character);
        } else {
            shown.append(at, static_cast<std::size_t>(g_utf8_next_char(at) - at));
        }
    }
    return shown;
}

}  // namespace KorvaneHost
