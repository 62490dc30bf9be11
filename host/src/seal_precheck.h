// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

// A look at a request before anything parses it. The extension writes every message in the
// kit's canonical layout, and for such a text the signed content is a few slices of the text
// itself: one HMAC over those slices tells a key holder's message from a forgery without decoding
// any JSON. The precheck only sorts; the full decode and validation still decide.
namespace KorvaneHost::SealPrecheck {

enum class Verdict {
    // Canonical layout and a code that matches its slices: only a holder of the key wrote it.
    sealed,
    // Anything else: a forgery, or a message written in another valid layout.
    unproven,
};

Verdict check(std::string_view text, std::string_view key);

}  // namespace KorvaneHost::SealPrecheck
