// SPDX-License-Identifier: MIT
#include "finder_extension/src/title_format.h"

#include <ostream>

#include <gtest/gtest.h>

namespace KorvaneFinderSync {
namespace {

using Argument = FinderMenuKit::FinderMenuItemSpec::FormatArgument;

struct Case {
    const char* format;
    std::vector<Argument> arguments;
    const char* expected;
};

// Names each case after its format, so a failing case is found by what it formats.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.format;
}

class TitleFormatTest : public ::testing::TestWithParam<Case> {};

TEST_P(TitleFormatTest, Formats) {
    const auto& c = GetParam();
    EXPECT_EQ(formatTitle(c.format, c.arguments), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Matched, TitleFormatTest,
    ::testing::Values(Case{"隐藏「%@」", {std::string("a.txt")}, "隐藏「a.txt」"},
                      Case{"隐藏%lld 个项目", {std::int64_t{3}}, "隐藏3 个项目"},
                      Case{
                          "%lld", {std::int64_t{-9223372036854775807 - 1}}, "-9223372036854775808"},
                      // A translation may put its arguments in another order.
                      Case{"%2$@ / %1$lld", {std::int64_t{7}, std::string("x")}, "x / 7"},
                      Case{"%1$@ %1$@", {std::string("ab")}, "ab ab"},
                      Case{"100%% %@", {std::string("done")}, "100% done"},
                      // An argument's own text is not formatted again.
                      Case{"「%@」", {std::string("%@ %lld %%")}, "「%@ %lld %%」"}));

// Translations come from outside; whatever they hold, nothing past the arguments is read and the
// unmatched part is shown as written.
INSTANTIATE_TEST_SUITE_P(Unmatched, TitleFormatTest,
                         ::testing::Values(Case{"%@ 和 %@", {std::string("a")}, "a 和 %@"},
                                           Case{"隐藏%lld 个项目", {}, "隐藏%lld 个项目"},
                                           Case{"隐藏「%@」", {std::int64_t{3}}, "隐藏「%@」"},
                                           Case{"%lld", {std::string("3")}, "%lld"},
                                           Case{"%3$@", {std::string("a")}, "%3$@"},
                                           Case{"%0$@", {std::string("a")}, "%0$@"},
                                           Case{"%99999999999999999999$@",
                                                {std::string("a")},
                                                "%99999999999999999999$@"},
                                           Case{"%d %s %ld %", {std::int64_t{1}}, "%d %s %ld %"},
                                           Case{"%1$", {std::string("a")}, "%1$"},
                                           Case{"尾%", {}, "尾%"}));

}  // namespace
}  // namespace KorvaneFinderSync
