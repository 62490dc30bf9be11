// SPDX-License-Identifier: MIT
// A catalogue's Plural-Forms value is a C expression from outside. The input is the value. A
// rule that parses has a bounded program, gives every count a form below its count, and gives
// the same forms when its formula is put in parentheses.
#include <string>

#include "fuzz/fuzz_support.h"
#include "linux/plural_rule.h"

using KorvaneLinux::PluralRule;

namespace {

// The most steps a rule can have: per term its push, an operator and at most a depth of "!".
constexpr std::size_t kMostSteps = PluralRule::kMaximumTerms * (PluralRule::kMaximumDepth + 4);

constexpr unsigned long kCounts[] = {0,  1,  2,   3,   4,   5,       10,  11,
                                     12, 21, 100, 101, 111, 1000000, ~0ul};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string formula(KorvaneFuzz::text(data, size));
    // The formula runs to the first ";", as in a header.
    if (formula.find(';') != std::string::npos)
        return 0;
    const auto rule = PluralRule::parse("nplurals=7; plural=" + formula + ";");
    if (!rule)
        return 0;
    KV_FUZZ_CHECK(rule->count() == 7);
    KV_FUZZ_CHECK(rule->steps() <= kMostSteps);
    for (const unsigned long n : kCounts)
        KV_FUZZ_CHECK(rule->formFor(n) < rule->count());

    const auto enclosed = PluralRule::parse("nplurals=7; plural=(" + formula + ");");
    // One level more may pass the depth bound; anything else parses as before.
    if (!enclosed)
        return 0;
    KV_FUZZ_CHECK(enclosed->steps() == rule->steps());
    for (const unsigned long n : kCounts)
        KV_FUZZ_CHECK(enclosed->formFor(n) == rule->formFor(n));
    return 0;
}
