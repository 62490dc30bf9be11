// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "linux/outcome.h"
#include "linux/plural_rule.h"

namespace KorvaneLinux {

// The translations of one compiled catalogue (a .mo file as msgfmt writes it), read by the program
// itself. Reading it ourselves, rather than through gettext, means that the language chosen is
// the language shown: gettext also consults the process's locale and, depending on the C
// library's version, ignores or honours $LANGUAGE under C.UTF-8, and gives the keys back when the
// user's locale is not installed.
class CompiledCatalogue {
  public:
    // The catalogue in `bytes`; a failure when they are not a whole catalogue.
    static Result<CompiledCatalogue> parse(std::string_view bytes);
    static Result<CompiledCatalogue> read(const std::string& path);

    // The translation of `key`, or none.
    const std::string* find(std::string_view key) const;
    // The form for `count` of the text whose singular key is `key`, or none.
    const std::string* findPlural(std::string_view key, unsigned long count) const;

    const PluralRule& pluralRule() const { return pluralRule_; }
    std::size_t size() const { return entries_.size(); }

  private:
    CompiledCatalogue() : pluralRule_(PluralRule::oneAndOther()) {}

    // Each key's forms: one for a plain text, one per plural form for a text with a count.
    std::map<std::string, std::vector<std::string>, std::less<>> entries_;
    PluralRule pluralRule_;
};

}  // namespace KorvaneLinux
