// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "linux/outcome.h"

namespace KorvaneLinux {

// Which plural form of a text a count takes in one language, as a catalogue's Plural-Forms
// header states it ("nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : ...);"). The formula is C's
// expression grammar over `n`, which is why it is parsed rather than matched against known rules:
// a catalogue may carry any language's.
//
// A catalogue is outside input, so the formula is held as a flat program of a bounded number of
// steps and run without recursion: neither a long chain nor a deep nesting costs more than the
// bound, in parsing, in memory or in each count's evaluation.
class PluralRule {
  public:
    // The most operands a formula may have; the longest real rule has about twenty.
    static constexpr std::size_t kMaximumTerms = 256;
    // The most parentheses, conditionals and "!" a formula may nest.
    static constexpr int kMaximumDepth = 64;

    // The rule of a header's Plural-Forms value; a failure when it does not parse, exceeds a
    // bound or divides by a literal zero.
    static Result<PluralRule> parse(std::string_view forms);
    // Two forms, the first for one: what gettext assumes of a catalogue that states none.
    static PluralRule oneAndOther();

    unsigned long count() const { return count_; }
    // The form for `n`, always below count(): a formula that yields more gives the first, as
    // gettext does, and so does one that divides by zero at `n`.
    unsigned long formFor(unsigned long n) const;
    // The steps of the program: the most work one evaluation does.
    std::size_t steps() const { return program_.size(); }

    enum class Op : std::uint8_t {
        pushN,
        pushValue,
        logicalNot,
        multiply,
        divide,
        modulo,
        add,
        subtract,
        less,
        greater,
        lessOrEqual,
        greaterOrEqual,
        equal,
        notEqual,
        // Short circuits and conditionals jump forward only, so a run ends within steps().
        jumpIfZero,  // pops the condition
        jump,        //
        orElse,      // true on top: it becomes 1 and the right side is skipped; else popped
        andThen,     // false on top: it stays 0 and the right side is skipped; else popped
        truthValue,  // the top becomes 0 or 1
    };
    struct Step {
        Op op;
        // The value pushed, or where a jump lands.
        unsigned long argument = 0;
    };

  private:
    PluralRule(unsigned long count, std::vector<Step> program)
        : count_(count), program_(std::move(program)) {}

    unsigned long count_;
    std::vector<Step> program_;
};

}  // namespace KorvaneLinux
