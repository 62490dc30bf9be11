// SPDX-License-Identifier: MIT
#include "menu_kit/files/crc32.h"

#include <gtest/gtest.h>

#include "menu_kit/files/testing/zip_reading.h"

namespace FinderMenuKit::CRC32 {
namespace {

using Testing::bytes;

// Checks the checksum against known values, the empty input included, and the table against
// entries that follow from the polynomial.
TEST(CRC32, MatchesTheISOHDLCCheckValues) {
    EXPECT_EQ(checksum(bytes("")), 0u);
    EXPECT_EQ(checksum(bytes("123456789")), 0xCBF43926u);
    EXPECT_EQ(checksum(bytes("The quick brown fox jumps over the lazy dog")), 0x414FA339u);
    EXPECT_EQ(checksum(std::vector<std::uint8_t>(32, 0xFF)), 0xFF6CAB0Bu);
}

TEST(CRC32, TableFollowsFromTheReflectedPolynomial) {
    const auto& entries = table();
    EXPECT_EQ(entries[0], 0u);
    EXPECT_EQ(entries[1], 0x77073096u);
    // Seven shifts bring 128 down to 1; the eighth leaves 0 xor the polynomial.
    EXPECT_EQ(entries[128], 0xEDB88320u);
    EXPECT_EQ(entries[255], 0x2D02EF8Du);
    // Repeated calls must return the same array.
    EXPECT_EQ(&table(), &entries);
}

}  // namespace
}  // namespace FinderMenuKit::CRC32
