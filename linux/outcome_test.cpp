// SPDX-License-Identifier: MIT
#include "linux/outcome.h"

#include <gtest/gtest.h>

#include <memory>

namespace KorvaneLinux {
namespace {

// Checks that Status and Result report success, hold a reason only on failure, and hand a failure
// on from Result to Status unchanged.
TEST(OutcomeTest, StatusCarriesTheReasonOfAFailureOnly) {
    const Status done = Status::success();
    EXPECT_TRUE(done.ok());
    EXPECT_EQ(done.reason(), "");
    const Status failed = Status::failure("no such folder");
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.reason(), "no such folder");
}

TEST(OutcomeTest, ResultHoldsAValueOrAFailureAndPassesTheFailureOn) {
    // A unique_ptr cannot be copied, so this compiles only as long as Result takes its value in by
    // move.
    Result<std::unique_ptr<int>> held = std::make_unique<int>(7);
    ASSERT_TRUE(held.ok());
    EXPECT_EQ(*std::move(held).value(), 7);

    const Result<int> failed = Result<int>::failure("does not read");
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.reason(), "does not read");
    EXPECT_EQ(failed.status().reason(), "does not read");
    EXPECT_TRUE(Result<int>(3).status().ok());
}

}  // namespace
}  // namespace KorvaneLinux
