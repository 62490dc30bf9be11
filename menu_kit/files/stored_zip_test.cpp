// SPDX-License-Identifier: MIT
#include "menu_kit/files/stored_zip.h"

#include <gtest/gtest.h>

#include "menu_kit/files/crc32.h"
#include "menu_kit/files/stored_zip_limits.h"
#include "menu_kit/files/testing/zip_reading.h"

namespace FinderMenuKit::StoredZIP {
namespace {

using Testing::bytes;
using Testing::readZip;

// Compares whole byte strings, so a swapped or missing field shows even where a reader would
// tolerate it. The local part takes 30 + 5 + 2 = 37 bytes (0x25), which is the directory offset,
// and the directory takes 46 + 5 = 51 (0x33).
TEST(StoredZIP, WritesEveryFieldOfAOneEntryArchive) {
    const std::vector<std::uint8_t> expected = {
        // local header: signature, version 20, flags, stored, time 0, date 1980-01-01
        0x50, 0x4B, 0x03, 0x04, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0x00, 0xAC,
        0x2A, 0x93, 0xD8,                                // CRC-32 of "hi"
        0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,  // sizes
        0x05, 0x00, 0x00, 0x00,                          // name length, extra length
        'a', '.', 't', 'x', 't', 'h', 'i',
        // central header: signature, made by 20, needed 20, flags, stored, time, date
        0x50, 0x4B, 0x01, 0x02, 0x14, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21,
        0x00, 0xAC, 0x2A, 0x93, 0xD8, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x05, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // name, extra, comment, disk
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // internal, external attributes
        0x00, 0x00, 0x00, 0x00,              // local header offset
        'a', '.', 't', 'x', 't',
        // end record: disks, counts, central directory size 51 at offset 37, comment
        0x50, 0x4B, 0x05, 0x06, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x33, 0x00, 0x00,
        0x00, 0x25, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(archive({{"a.txt", bytes("hi")}}), expected);
}

// Without entries the counts, directory size and directory offset are all 0, which leaves 18 zero
// bytes after the signature.
TEST(StoredZIP, EmptyListIsTheBareEndRecord) {
    std::vector<std::uint8_t> expected(22, 0);
    expected[0] = 0x50;
    expected[1] = 0x4B;
    expected[2] = 0x05;
    expected[3] = 0x06;
    EXPECT_EQ(archive({}), expected);
}

TEST(StoredZIP, KeepsOrderNamesAndDataAsGiven) {
    // The list covers a repeated name, an empty name, empty data, a path with a leading slash and
    // "..", and bytes outside ASCII. None of them may be rejected, merged or rewritten.
    const std::vector<Entry> entries = {
        {"same.txt", bytes("first")},
        {"", bytes("nameless")},
        {"same.txt", {}},
        {"/../\xE6\x96\x87\xE6\xA1\xA3.txt", {0x00, 0xFF, 0x0A}},
    };
    const auto zip = archive(entries);
    Testing::ZipListing listing;
    ASSERT_NO_THROW(listing = readZip(zip));
    ASSERT_EQ(listing.items.size(), entries.size());
    EXPECT_EQ(listing.entryCount, entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& item = listing.items[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(item.name, entries[i].name);
        EXPECT_EQ(item.data, entries[i].data);
        EXPECT_EQ(item.method, 0);
        EXPECT_EQ(item.crc, CRC32::checksum(entries[i].data));
        EXPECT_EQ(item.size, entries[i].data.size());
    }
    // The CRC-32 of no bytes is 0, so an empty entry has zeros in both its checksum and its size.
    EXPECT_EQ(listing.items[2].crc, 0u);
    EXPECT_EQ(listing.items[2].size, 0u);
    // The second header starts after the first entry: 30 fixed bytes, 8 for "same.txt" and 5 for
    // "first", together 43.
    EXPECT_EQ(listing.items[1].localHeaderOffset, 30u + 8 + 5);
}

TEST(StoredZIP, AppendLEWritesLeastSignificantByteFirst) {
    // The byte already present shows that the function appends and does not overwrite.
    std::vector<std::uint8_t> buffer = {0xAA};
    appendLE(buffer, 0x12345678u);
    appendLE(buffer, 0xFFFFFFFFu);
    EXPECT_EQ(buffer,
              (std::vector<std::uint8_t>{0xAA, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(StoredZIP, RefusesNamesAndEntryCountsBeyondTheFields) {
    // 65535 is the largest length a 16-bit field holds. One more would be cut to 0 by the cast in
    // `archive`, so it has to be refused first.
    EXPECT_NO_THROW(archive({{std::string(0xFFFF, 'n'), {}}}));
    EXPECT_THROW(archive({{std::string(0x10000, 'n'), {}}}), LimitError);

    // Entries with empty names and data keep the archive small, about 2 MB of local headers and 3
    // MB of directory. The 32-bit limits are far off, and the count alone decides.
    std::vector<Entry> many(0xFFFF);
    EXPECT_EQ(readZip(archive(many)).entryCount, 0xFFFF);
    many.emplace_back();
    EXPECT_THROW(archive(many), LimitError);
}

TEST(StoredZIP, RefusesSizesAndOffsetsOf4GiBOrMore) {
    constexpr std::uint64_t k4GiB = std::uint64_t{1} << 32;
    struct Case {
        const char* what;
        std::vector<EntryExtent> entries;
        bool fits;
    };
    // A lone nameless entry puts the directory at 30 plus its data size, so 2^32 - 31 bytes give
    // the last offset that fits, 2^32 - 1, and one byte more is too much. With two halves the
    // second entry starts at 2^31 + 30, which fits, and the sum after the loop, 2^32 + 60, is what
    // fails. In the directory cases 65535 * (46 + 65491) is 2^32 - 1. Names of 65500 bytes exceed
    // that, while their local headers, at 30 bytes each, still stay below the limit.
    const Case cases[] = {
        {"entry of 4 GiB", {{0, k4GiB}}, false},
        {"largest single entry", {{0, k4GiB - 31}}, true},
        {"central directory at 2^32", {{0, k4GiB - 30}}, false},
        {"second entry past 2^32", {{0, k4GiB / 2}, {0, k4GiB / 2}}, false},
        // 65535 headers of 46 + n bytes: n = 65491 fills the size field exactly.
        {"central directory of 2^32 - 1", std::vector<EntryExtent>(0xFFFF, {65491, 0}), true},
        {"central directory of 2^32 or more", std::vector<EntryExtent>(0xFFFF, {65500, 0}), false},
    };
    // Only lengths are passed, so these cases allocate none of the gigabytes they describe.
    for (const auto& c : cases) {
        if (c.fits) {
            EXPECT_NO_THROW(requireWithinLimits(c.entries)) << c.what;
        } else {
            EXPECT_THROW(requireWithinLimits(c.entries), LimitError) << c.what;
        }
    }
}

}  // namespace
}  // namespace FinderMenuKit::StoredZIP
