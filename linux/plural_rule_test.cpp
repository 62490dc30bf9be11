// SPDX-License-Identifier: MIT
#include "linux/plural_rule.h"

#include <gtest/gtest.h>

#include <vector>

namespace KorvaneLinux {
namespace {

std::vector<unsigned long> formsFor(const PluralRule& rule, const std::vector<unsigned long>& ns) {
    std::vector<unsigned long> forms;
    for (const unsigned long n : ns)
        forms.push_back(rule.formFor(n));
    return forms;
}

// The headers of the languages the catalogues carry, as their translators write them.
TEST(PluralRuleTest, TheCataloguesRulesGiveEachCountItsForm) {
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
        ASSERT_TRUE(rule) << c.forms << ": " << rule.reason();
        EXPECT_EQ(rule->count(), c.count) << c.forms;
        EXPECT_EQ(formsFor(*rule, ns), c.expected) << c.forms;
    }
    EXPECT_EQ(formsFor(PluralRule::oneAndOther(), {0, 1, 2}),
              (std::vector<unsigned long>{1, 0, 1}));
}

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
        {"n % 0 + n / 0", 7, 0},
    };
    for (const Case& c : cases) {
        const std::string forms = std::string("nplurals=100; plural=") + c.formula + ";";
        const auto rule = PluralRule::parse(forms);
        ASSERT_TRUE(rule) << c.formula << ": " << rule.reason();
        EXPECT_EQ(rule->formFor(c.n), c.expected) << c.formula << " for " << c.n;
    }
}

TEST(PluralRuleTest, DamagedRulesAreRefusedAndAFormPastTheCountIsTheFirst) {
    for (const char* forms :
         {"", "plural=(n != 1);", "nplurals=2;", "nplurals=0; plural=0;", "nplurals=x; plural=0;",
          "nplurals=2; plural=(n != 1;", "nplurals=2; plural=n ? 1;", "nplurals=2; plural=n n;",
          "nplurals=2; plural=m;", "nplurals=2; plural=;", "nplurals=2; plural=n +;",
          "nplurals=99999; plural=0;"}) {
        EXPECT_FALSE(PluralRule::parse(forms)) << forms;
    }
    // A formula nested past any real language's is refused, not followed down the stack.
    EXPECT_FALSE(PluralRule::parse("nplurals=2; plural=" + std::string(100000, '(') + "n" +
                                   std::string(100000, ')') + ";"));
    EXPECT_FALSE(PluralRule::parse("nplurals=2; plural=" + std::string(100000, '!') + "n;"));

    const auto rule = PluralRule::parse("nplurals=2; plural=n;");
    ASSERT_TRUE(rule);
    EXPECT_EQ(formsFor(*rule, {0, 1, 2, 7}), (std::vector<unsigned long>{0, 1, 0, 0}));
}

}  // namespace
}  // namespace KorvaneLinux
