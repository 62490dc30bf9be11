// SPDX-License-Identifier: MIT
#include "linux/plural_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KorvaneLinux {
namespace {

// Drives PluralRule from header text to form numbers. The tests cover whole rules of real
// languages, the binding of operators, headers that must be refused, and the bounds on terms and
// nesting. This helper runs one rule over a list of counts, so that a case can state its forms as
// one row in the same order.
std::vector<unsigned long> formsFor(const PluralRule& rule, const std::vector<unsigned long>& ns) {
    std::vector<unsigned long> forms;
    for (const unsigned long n : ns)
        forms.push_back(rule.formFor(n));
    return forms;
}

// The headers of the languages the catalogues carry, as their translators write them.
TEST(PluralRuleTest, TheCataloguesRulesGiveEachCountItsForm) {
    // The counts sit where rules change their mind. Under the three-form rule below, 21 ends in 1
    // and takes form 0, while 11 and 111 are excluded by n%100!=11 and take form 2; 22 takes form
    // 1, but 12 takes form 2.
    const std::vector<unsigned long> ns = {0, 1, 2, 4, 5, 11, 12, 21, 22, 25, 101, 111, 1000000};
    struct Case {
        const char* forms;
        unsigned long count;
        std::vector<unsigned long> expected;
    };
    const Case cases[] = {
        {"nplurals=2; plural=(n != 1);", 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        // French and Brazilian Portuguese: zero takes the singular.
        {" nplurals=2; plural=(n > 1);", 2, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"nplurals=1; plural=0;", 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
         "n%100>=20) ? 1 : 2);",
         3,
         {2, 0, 1, 1, 2, 2, 2, 0, 1, 2, 0, 2, 2}},
        // Without spaces, and with the nested conditionals that Arabic's rule uses.
        {"nplurals=6;plural=n==0?0:n==1?1:n==2?2:n%100>=3&&n%100<=10?3:n%100>=11?4:5;",
         6,
         {0, 1, 2, 3, 3, 4, 4, 4, 4, 4, 5, 4, 5}},
    };
    for (const Case& c : cases) {
        const auto rule = PluralRule::parse(c.forms);
        // The message is built only when the assertion fails, which is also the only time reason()
        // may be read.
        ASSERT_TRUE(rule) << c.forms << ": " << rule.reason();
        EXPECT_EQ(rule->count(), c.count) << c.forms;
        EXPECT_EQ(formsFor(*rule, ns), c.expected) << c.forms;
    }
    EXPECT_EQ(formsFor(PluralRule::oneAndOther(), {0, 1, 2}),
              (std::vector<unsigned long>{1, 0, 1}));
}

// Several formulas would give another value if grouped otherwise: "10 - 2 - 3" is 5 from the left
// but 11 from the right, and "n ? 1 : 0 ? 2 : 3" at 5 is 1, not 2.
TEST(PluralRuleTest, OperatorsBindAsInC) {
    struct Case {
        const char* formula;
        unsigned long n;
        unsigned long expected;
    };
    const Case cases[] = {
        {"1 + 2 * 3", 0, 7},
        {"(1 + 2) * 3", 0, 9},
        {"10 - 2 - 3", 0, 5},
        {"n / 2 % 3", 10, 2},
        {"!n", 0, 1},
        {"!!n", 5, 1},
        {"n != 1", 1, 0},
        {"n < 2 == 1", 1, 1},
        {"n <= 2 && n >= 2", 2, 1},
        {"0 || n > 3", 4, 1},
        {"n ? 2 : 3 ? 4 : 5", 0, 4},
        {"n ? 1 : 0 ? 2 : 3", 5, 1},
        {"n > 1 && n < 5 || n == 7", 7, 1},
        {"n > 1 && n < 5 || n == 7", 5, 0},
        {"n + 5 && 2", 0, 1},
        // A divisor that is zero at this count only.
        {"n % (n - 7) + n / (n - 7)", 7, 0},
        {"n / (n ? 0 : 1)", 7, 0},
    };
    for (const Case& c : cases) {
        // The count of 100 lets results through as they are. With nplurals=2, formFor() would turn
        // the 7 of "1 + 2 * 3" into 0.
        const std::string forms = std::string("nplurals=100; plural=") + c.formula + ";";
        const auto rule = PluralRule::parse(forms);
        ASSERT_TRUE(rule) << c.formula << ": " << rule.reason();
        EXPECT_EQ(rule->formFor(c.n), c.expected) << c.formula << " for " << c.n;
    }
}

TEST(PluralRuleTest, DamagedRulesAreRefusedAndAFormPastTheCountIsTheFirst) {
    // "nplurals=2;" contains the word plural, but only inside another name, so it must not pass
    // for a formula.
    for (const char* forms :
         {"", "plural=(n != 1);", "nplurals=2;", "nplurals=0; plural=0;", "nplurals=x; plural=0;",
          "nplurals=2; plural=(n != 1;", "nplurals=2; plural=n ? 1;", "nplurals=2; plural=n n;",
          "nplurals=2; plural=m;", "nplurals=2; plural=;", "nplurals=2; plural=n +;",
          "nplurals=99999; plural=0;"}) {
        EXPECT_FALSE(PluralRule::parse(forms)) << forms;
    }
    EXPECT_FALSE(PluralRule::parse("nplurals=2; plural=n / 0;"));
    EXPECT_FALSE(PluralRule::parse("nplurals=2; plural=n % (0);"));
    // Ten digits, one more than a number may have.
    EXPECT_FALSE(PluralRule::parse("nplurals=2; plural=1234567890;"));
}

// A formula is outside input: its terms and its nesting have bounds, so that what a rule holds
// and what each count's form costs (its steps) stay small whatever a catalogue carries.
TEST(PluralRuleTest, TermsAndNestingAreBoundedAndSoIsTheWorkOfEachCount) {
    // A chain of n operands makes n pushes and n - 1 additions, so 256 terms give 511 steps.
    auto chain = [](std::size_t terms) {
        std::string formula = "n";
        for (std::size_t i = 1; i < terms; ++i)
            formula += "+n";
        return "nplurals=2; plural=" + formula + ";";
    };
    // The steps per level depend on what is nested: "(" adds none, "!" adds one, and "n?1:" adds
    // four (a push, jumpIfZero, a push and jump). At 63 levels that makes 1, 64 and 253 steps with
    // the innermost n.
    auto nested = [](int depth, std::string_view open, std::string_view close) {
        std::string formula;
        for (int i = 0; i < depth; ++i)
            formula += open;
        formula += "n";
        for (int i = 0; i < depth; ++i)
            formula += close;
        return "nplurals=2; plural=" + formula + ";";
    };
    // The outermost formula is one level itself.
    const int depth = PluralRule::kMaximumDepth - 1;
    struct Case {
        std::string forms;
        bool parses;
        // Not looked at when the formula is refused.
        std::size_t steps;
    };
    const Case cases[] = {
        {chain(PluralRule::kMaximumTerms), true, 2 * PluralRule::kMaximumTerms - 1},
        {chain(PluralRule::kMaximumTerms + 1), false, 0},
        {chain(100000), false, 0},
        {nested(depth, "(", ")"), true, 1},
        {nested(depth + 1, "(", ")"), false, 0},
        {nested(100000, "(", ")"), false, 0},
        {nested(depth, "!", ""), true, 1 + static_cast<std::size_t>(depth)},
        {nested(100000, "!", ""), false, 0},
        {nested(depth, "n?1:", ""), true, 1 + 4 * static_cast<std::size_t>(depth)},
        {nested(100000, "n?1:", ""), false, 0},
    };
    for (const Case& c : cases) {
        const auto rule = PluralRule::parse(c.forms);
        // Some formulas run to hundreds of thousands of characters, so a message shows the first
        // 40 and the full size.
        const std::string shown =
            c.forms.substr(0, 40) + "… (" + std::to_string(c.forms.size()) + ")";
        ASSERT_EQ(static_cast<bool>(rule), c.parses) << shown;
        if (rule) {
            EXPECT_EQ(rule->steps(), c.steps) << shown;
            // The chain of 256 terms sums to 768 at 3, past the two forms, and so must come back
            // as 0.
            EXPECT_LT(rule->formFor(3), 2u) << shown;
        }
    }

    // The formula hands the count straight through, so 2 and 7 lie past the two forms and give the
    // first.
    const auto rule = PluralRule::parse("nplurals=2; plural=n;");
    ASSERT_TRUE(rule);
    EXPECT_EQ(formsFor(*rule, {0, 1, 2, 7}), (std::vector<unsigned long>{0, 1, 0, 0}));
}

}  // namespace
}  // namespace KorvaneLinux
