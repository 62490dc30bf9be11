// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string_view>

#include "linux/outcome.h"

namespace KorvaneLinux {

// Which plural form of a text a count takes in one language, as a catalogue's Plural-Forms
// header states it ("nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : ...);"). The formula is C's
// expression grammar over `n`, which is why it is parsed rather than matched against known rules:
// a catalogue may carry any language's.
class PluralRule {
  public:
    // The rule of a header's Plural-Forms value; a failure when it does not parse.
    static Result<PluralRule> parse(std::string_view forms);
    // Two forms, the first for one: what gettext assumes of a catalogue that states none.
    static PluralRule oneAndOther();

    unsigned long count() const { return count_; }
    // The form for `n`, always below count(): a formula that yields more gives the first, as
    // gettext does.
    unsigned long formFor(unsigned long n) const;

  private:
    using Formula = std::function<unsigned long(unsigned long)>;
    PluralRule(unsigned long count, Formula formula)
        : count_(count), formula_(std::move(formula)) {}

    unsigned long count_;
    Formula formula_;
};

}  // namespace KorvaneLinux
