// SPDX-License-Identifier: MIT
#include "finder_extension/src/log_line.h"

#include <gtest/gtest.h>

namespace KorvaneFinderSync {
namespace {

// Compares renderLogLine's output with literal lines, first for formats whose arguments fit in
// number and type, then for formats with an argument absent, of another type, or for an
// unsupported specifier.
TEST(LogLineTest, RendersEveryFormatOfTheExtension) {
    EXPECT_EQ(renderLogLine("构建菜单 kind=%lu 选中 %ld 项，平铺 %ld 项",
                            {std::uint64_t{7}, std::int64_t{1000}, std::int64_t{4}}),
              "构建菜单 kind=7 选中 1000 项，平铺 4 项");
    EXPECT_EQ(renderLogLine("列不了 %{public}s 的内容", {std::string("/a b/c")}),
              "列不了 /a b/c 的内容");
    EXPECT_EQ(renderLogLine("%lld%%", {std::int64_t{-5}}), "-5%");
    EXPECT_EQ(renderLogLine("丢弃一条验签不过的消息", {}), "丢弃一条验签不过的消息");
}

TEST(LogLineTest, LeavesSpecifiersWithoutAMatchingArgumentAsWritten) {
    EXPECT_EQ(renderLogLine("tag=%ld %ld", {std::int64_t{1}}), "tag=1 %ld");
    EXPECT_EQ(renderLogLine("%{public}s", {std::int64_t{1}}), "%{public}s");
    // %lu refuses the signed 1 but uses it up; %d and %s are not in the table, and the last % has
    // nothing after it.
    EXPECT_EQ(renderLogLine("%lu %d %s %", {std::int64_t{1}}), "%lu %d %s %");
    // A string argument is not read as a format.
    EXPECT_EQ(renderLogLine("%{public}s", {std::string("%ld")}), "%ld");
}

}  // namespace
}  // namespace KorvaneFinderSync
