// SPDX-License-Identifier: MIT
#include "menu_kit/files/testing/zip_reading.h"

#include <stdexcept>
#include <string_view>

namespace FinderMenuKit::Testing {
namespace {

// Parses an archive from its end: the last 22 bytes locate the central directory, and each central
// header leads to a local header that must repeat its fields. Cursor reads little-endian numbers
// and moves past them, so the order of calls has to follow the order of the fields. A mismatch or
// a read past the end throws, so a listing is returned only once entries, directory and end record
// fill the archive without gaps. A Cursor refers to the caller's bytes, which must outlive it.
class Cursor {
  public:
    Cursor(const std::vector<std::uint8_t>& bytes, std::size_t position)
        : bytes_(bytes), position_(position) {}

    std::uint16_t u16() {
        need(2);
        // Low byte first: 0x50 then 0x4B gives 0x4B50.
        const auto value =
            static_cast<std::uint16_t>(bytes_[position_] | bytes_[position_ + 1] << 8);
        position_ += 2;
        return value;
    }

    std::uint32_t u32() {
        // Two statements fix the order of the reads; within one expression the compiler could call
        // either u16 first.
        const std::uint32_t low = u16();
        const std::uint32_t high = u16();
        return low | high << 16;
    }

    std::vector<std::uint8_t> take(std::size_t count) {
        need(count);
        std::vector<std::uint8_t> out(
            bytes_.begin() + static_cast<std::ptrdiff_t>(position_),
            bytes_.begin() + static_cast<std::ptrdiff_t>(position_ + count));
        position_ += count;
        return out;
    }

    std::size_t position() const { return position_; }

  private:
    void need(std::size_t count) const {
        if (position_ + count > bytes_.size()) {
            throw std::runtime_error("zip: read past the end at " + std::to_string(position_));
        }
    }

    const std::vector<std::uint8_t>& bytes_;
    std::size_t position_;
};

void expect(bool condition, const std::string& what) {
    if (!condition) {
        throw std::runtime_error("zip: " + what);
    }
}

}  // namespace

ZipListing readZip(const std::vector<std::uint8_t>& archive) {
    // Must come first: the subtraction of 22 below would wrap on a shorter archive.
    expect(archive.size() >= 22, "shorter than an end record");
    ZipListing listing;
    Cursor end(archive, archive.size() - 22);
    expect(end.u32() == 0x06054B50, "end record signature");
    // && runs left to right and stops at the first failure, so the two fields are read in order.
    expect(end.u16() == 0 && end.u16() == 0, "disk numbers");
    listing.entryCount = end.u16();
    expect(end.u16() == listing.entryCount, "record counts differ");
    listing.centralDirectorySize = end.u32();
    listing.centralDirectoryOffset = end.u32();
    expect(end.u16() == 0, "comment length");
    // Widened before adding, so with a 64-bit size_t two large 32-bit fields cannot wrap to a
    // matching sum.
    expect(std::size_t{listing.centralDirectoryOffset} + listing.centralDirectorySize ==
               archive.size() - 22,
           "central directory does not end at the end record");

    Cursor central(archive, listing.centralDirectoryOffset);
    std::size_t expectedLocalOffset = 0;
    for (std::uint16_t i = 0; i < listing.entryCount; ++i) {
        ZipItem item;
        expect(central.u32() == 0x02014B50, "central header signature");
        item.versionMadeBy = central.u16();
        item.versionNeeded = central.u16();
        item.flags = central.u16();
        item.method = central.u16();
        item.dosTime = central.u16();
        item.dosDate = central.u16();
        item.crc = central.u32();
        item.compressedSize = central.u32();
        item.size = central.u32();
        const std::uint16_t nameLength = central.u16();
        expect(central.u16() == 0, "central extra field");
        expect(central.u16() == 0, "central comment");
        expect(central.u16() == 0, "disk number start");
        expect(central.u16() == 0, "internal attributes");
        expect(central.u32() == 0, "external attributes");
        item.localHeaderOffset = central.u32();
        const auto name = central.take(nameLength);
        item.name.assign(name.begin(), name.end());
        // The first entry must start at 0. With a 5-byte name and 10 data bytes it ends at 30 + 5
        // + 10 = 45, which the second must give as its offset.
        expect(item.localHeaderOffset == expectedLocalOffset, "local headers not back to back");

        Cursor local(archive, item.localHeaderOffset);
        expect(local.u32() == 0x04034B50, "local header signature");
        expect(local.u16() == item.versionNeeded, "local version needed");
        expect(local.u16() == item.flags, "local flags");
        expect(local.u16() == item.method, "local method");
        expect(local.u16() == item.dosTime, "local time");
        expect(local.u16() == item.dosDate, "local date");
        expect(local.u32() == item.crc, "local CRC");
        expect(local.u32() == item.compressedSize, "local compressed size");
        expect(local.u32() == item.size, "local size");
        expect(local.u16() == nameLength, "local name length");
        expect(local.u16() == 0, "local extra field");
        expect(local.take(nameLength) == name, "local name");
        // Kept as stored, with no decompression; the CRC is compared between headers, not computed
        // from these bytes.
        item.data = local.take(item.compressedSize);
        expectedLocalOffset = local.position();
        listing.items.push_back(std::move(item));
    }
    expect(central.position() == archive.size() - 22, "central directory size");
    // With no entries the expected offset is still 0, so an empty archive is exactly the 22-byte
    // end record.
    expect(expectedLocalOffset == listing.centralDirectoryOffset,
           "central directory does not follow the last entry");
    return listing;
}

std::vector<std::uint8_t> bytes(std::string_view text) {
    // The iterators do not convert to bytes, so the braces pick the range constructor, not a
    // two-element list.
    return {text.begin(), text.end()};
}

}  // namespace FinderMenuKit::Testing
