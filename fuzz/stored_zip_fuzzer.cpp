// SPDX-License-Identifier: MIT
// The stored ZIP writer on entries of any name and content, read back by the tests' own ZIP
// reader and checked against a bitwise CRC-32. The input is a list of entries, each a one-byte
// name length, the name, a two-byte little-endian data length and the data; a short input ends
// the last entry early.
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "menu_kit/files/crc32.h"
#include "menu_kit/files/stored_zip.h"
#include "menu_kit/files/testing/zip_reading.h"

using namespace FinderMenuKit;

namespace {

// Cuts the input into entries with Reader, archives them and compares what readZip reports with
// the entries they came from. The archive's size is checked first, and a second call must give the
// same bytes. Items and entries are matched by index, so the count check has to come before the
// loop. The checksum is worked out here bit by bit, without CRC32, so that both the stored value
// and CRC32::checksum are held against a separate calculation.
std::uint32_t bitwiseCRC32(const std::vector<std::uint8_t>& data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return position_ == size_; }
    // Past the end this gives 0 and leaves the position alone, so a length that is cut off reads
    // as zero.
    std::size_t byte() { return position_ < size_ ? data_[position_++] : 0; }
    std::vector<std::uint8_t> take(std::size_t count) {
        // position_ never passes size_, so the subtraction can't wrap, and a count that is too
        // large is cut to what remains.
        count = std::min(count, size_ - position_);
        std::vector<std::uint8_t> bytes(data_ + position_, data_ + position_ + count);
        position_ += count;
        return bytes;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<StoredZIP::Entry> entries;
    Reader reader(data, size);
    // Each turn uses up at least the name length byte, so the loop ends.
    while (!reader.done()) {
        StoredZIP::Entry entry;
        const auto name = reader.take(reader.byte());
        entry.name.assign(name.begin(), name.end());
        const std::size_t length = reader.byte() | reader.byte() << 8;
        entry.data = reader.take(length);
        entries.push_back(std::move(entry));
    }

    const std::vector<std::uint8_t> archive = StoredZIP::archive(entries);
    // The end record takes 22 bytes; each entry adds a 30-byte local header and a 46-byte
    // directory header, with the name in both. One entry with a 3-byte name and 5 data bytes gives
    // 22 + 76 + 6 + 5 = 109.
    std::size_t expectedSize = 22;
    for (const auto& entry : entries)
        expectedSize += 30 + 46 + 2 * entry.name.size() + entry.data.size();
    KV_FUZZ_CHECK(archive.size() == expectedSize);
    KV_FUZZ_CHECK(StoredZIP::archive(entries) == archive);

    Testing::ZipListing listing;
    try {
        listing = Testing::readZip(archive);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        // A negated string literal is false, so this check fails whenever it is reached and its
        // text appears in the report.
        KV_FUZZ_CHECK(!"the archive reads back");
    }
    KV_FUZZ_CHECK(listing.entryCount == entries.size() && listing.items.size() == entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& item = listing.items[i];
        const auto& entry = entries[i];
        KV_FUZZ_CHECK(item.name == entry.name && item.data == entry.data);
        KV_FUZZ_CHECK(item.method == 0 && item.flags == 0);
        KV_FUZZ_CHECK(item.versionNeeded == 20 && item.versionMadeBy == 20);
        // A DOS date packs the month above five bits of day, so 0x21 is month 1, day 1 of year
        // zero, 1980.
        KV_FUZZ_CHECK(item.dosTime == 0 && item.dosDate == 0x21);
        KV_FUZZ_CHECK(item.size == entry.data.size() && item.compressedSize == item.size);
        KV_FUZZ_CHECK(item.crc == bitwiseCRC32(entry.data));
        KV_FUZZ_CHECK(CRC32::checksum(entry.data) == item.crc);
    }
    return 0;
}
