// SPDX-License-Identifier: MIT
#include "tools/command_line/exit_status.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace KorvaneCommandLine {
namespace {

// Checks the text and status of the three reporting functions against string streams.
TEST(ExitStatus, ErrorsAreOneLineNamingTheProgramAndUsageEndsItsLine) {
    struct Case {
        std::string usage;
        std::string shown;
    };
    // The same text with and without its line break must print alike, so a break is added just
    // where it is lacking; an empty usage adds no blank line.
    const Case cases[] = {
        {"usage: p run\n", "usage: p run\n"},
        {"usage: p run", "usage: p run\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.usage);
        std::ostringstream err;
        EXPECT_EQ(usageError(err, "p", "no command", c.usage), kExitUsage);
        EXPECT_EQ(err.str(), "p: no command\n" + c.shown);
        std::ostringstream out;
        EXPECT_EQ(printHelp(out, c.usage), kExitOK);
        EXPECT_EQ(out.str(), c.shown);
    }
    // A refusal is the message line alone, with no usage after it.
    std::ostringstream err;
    EXPECT_EQ(refused(err, "p", "cannot read x"), kExitRefused);
    EXPECT_EQ(err.str(), "p: cannot read x\n");
}

}  // namespace
}  // namespace KorvaneCommandLine
