// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "linux/outcome.h"
#include "linux/plural_rule.h"

namespace KorvaneLinux {

// The translations of one compiled catalogue (a .mo file as msgfmt writes it), read by the program
// itself. Reading it ourselves, rather than through gettext, means that the language chosen is
// the language shown: gettext also consults the process's locale and, depending on the C
// library's version, ignores or honours $LANGUAGE under C.UTF-8, and gives the keys back when the
// user's locale is not installed.
//
// A catalogue is outside input (a user who installed under their home has catalogues any of their
// programs can change), so it is held as the file's own bytes and looked up in the file's own
// sorted table: what it costs is its size, whatever its tables claim. A catalogue is refused
// unless every text lies inside, ends in a NUL, the texts together fit in the file once (no text
// serves many entries) and the keys come in order.
class CompiledCatalogue {
  public:
    // The most bytes a catalogue may hold: ours are a few KiB, the largest programs' a few
    // hundred.
    static constexpr std::size_t kSizeLimit = std::size_t{1} << 20;

    // The catalogue in `bytes`; a failure when they are not a whole catalogue.
    static Result<CompiledCatalogue> parse(std::string bytes);
    // The catalogue file at `path`, read as every outside file is: a regular file (a link to one
    // is followed) of at most kSizeLimit bytes, opened without waiting.
    static Result<CompiledCatalogue> read(const std::string& path);

    // The translation of `key`, or none. It lives as long as the catalogue and a NUL follows it,
    // so its data() is a C string.
    std::optional<std::string_view> find(std::string_view key) const;
    // The form for `count` of the text whose singular key is `key`, or none; as find().
    std::optional<std::string_view> findPlural(std::string_view key, unsigned long count) const;

    const PluralRule& pluralRule() const { return pluralRule_; }
    std::size_t size() const { return count_; }
    // The memory the catalogue holds beyond its own object.
    std::size_t bytesHeld() const { return bytes_.capacity(); }

  private:
    CompiledCatalogue() : pluralRule_(PluralRule::oneAndOther()) {}

    std::uint32_t word(std::uint64_t offset) const;
    // The text of the table entry at `offset`, checked when the catalogue was parsed.
    std::string_view text(std::uint64_t offset) const;
    // The translation of the entry whose singular key is `key`.
    std::optional<std::string_view> translation(std::string_view key) const;

    std::string bytes_;
    bool swapped_ = false;
    std::uint64_t count_ = 0;
    std::uint64_t keys_ = 0;
    std::uint64_t translations_ = 0;
    PluralRule pluralRule_;
};

}  // namespace KorvaneLinux
