// SPDX-License-Identifier: MIT
#include "menu_kit/files/stored_zip.h"

#include <string_view>

#include "menu_kit/files/crc32.h"
#include "menu_kit/files/stored_zip_limits.h"

namespace FinderMenuKit::StoredZIP {
namespace {

// The name length and entry count are stored in 16-bit fields, the sizes and offsets in 32-bit
// ones. The limits are 64-bit constants so that comparisons with the running sums are not
// narrowed.
constexpr std::uint64_t kMaxNameBytes = 0xFFFF;
constexpr std::uint64_t kMaxEntries = 0xFFFF;
constexpr std::uint64_t kMax32 = 0xFFFFFFFF;
// The fixed part of each record, without the name or data that follows it. These must agree with
// the number of bytes `archive` appends, because the limit check and the reservation are computed
// from them.
constexpr std::uint64_t kLocalHeaderBytes = 30;
constexpr std::uint64_t kCentralHeaderBytes = 46;
constexpr std::uint64_t kEndRecordBytes = 22;

constexpr std::uint16_t kVersion = 20;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kDosTimeMidnight = 0;
// A DOS date holds the day in bits 0 to 4, the month in bits 5 to 8 and the years since 1980
// above, so 1 + (1 << 5) = 0x21. Zero would mean day 0 of month 0, which is no date.
constexpr std::uint16_t kDosDate1980January1 = 0x0021;

void appendLE16(std::vector<std::uint8_t>& buffer, std::uint16_t value) {
    buffer.push_back(static_cast<std::uint8_t>(value & 0xFFu));
    buffer.push_back(static_cast<std::uint8_t>(value >> 8));
}

void appendSignature(std::vector<std::uint8_t>& buffer, std::uint8_t third, std::uint8_t fourth) {
    buffer.push_back(0x50);
    buffer.push_back(0x4B);
    buffer.push_back(third);
    buffer.push_back(fourth);
}

void appendBytes(std::vector<std::uint8_t>& buffer, std::string_view bytes) {
    buffer.insert(buffer.end(), bytes.begin(), bytes.end());
}

// Fields shared by both headers from "version needed" to "file name length"; the local header
// writes them from offset 4, the central header from offset 6.
void appendCommonFields(std::vector<std::uint8_t>& buffer, std::uint32_t crc, std::uint32_t size,
                        std::uint16_t nameLength) {
    appendLE16(buffer, kVersion);
    appendLE16(buffer, 0);  // general purpose flags
    appendLE16(buffer, kMethodStored);
    appendLE16(buffer, kDosTimeMidnight);
    appendLE16(buffer, kDosDate1980January1);
    appendLE(buffer, crc);
    appendLE(buffer, size);  // compressed
    appendLE(buffer, size);  // uncompressed
    appendLE16(buffer, nameLength);
    appendLE16(buffer, 0);  // extra field length
}

}  // namespace

// Replays the layout of `archive` on lengths alone. Checking the count first and each length
// before adding it keeps the 64-bit sums far from overflow, at roughly 2^48 at most.
void requireWithinLimits(std::span<const EntryExtent> entries) {
    if (entries.size() > kMaxEntries) {
        throw LimitError("ZIP archive: more than 65535 entries");
    }
    std::uint64_t offset = 0;
    std::uint64_t centralSize = 0;
    for (const EntryExtent& entry : entries) {
        if (entry.nameBytes > kMaxNameBytes) {
            throw LimitError("ZIP archive: entry name longer than 65535 bytes");
        }
        if (entry.dataBytes > kMax32) {
            throw LimitError("ZIP archive: entry data of 4 GiB or more");
        }
        // At this point the sum is where this entry's local header would start. Its end may lie
        // beyond the limit, which the next entry or the check after the loop then catches.
        if (offset > kMax32) {
            throw LimitError("ZIP archive: local header offset of 4 GiB or more");
        }
        offset += kLocalHeaderBytes + entry.nameBytes + entry.dataBytes;
        centralSize += kCentralHeaderBytes + entry.nameBytes;
    }
    // After the loop the sum is the start of the central directory. An empty list leaves both sums
    // at 0 and passes.
    if (offset > kMax32) {
        throw LimitError("ZIP archive: central directory offset of 4 GiB or more");
    }
    if (centralSize > kMax32) {
        throw LimitError("ZIP archive: central directory of 4 GiB or more");
    }
}

void appendLE(std::vector<std::uint8_t>& buffer, std::uint32_t value) {
    // Shifting by 0, 8, 16 and 24 makes the byte order independent of the machine: 0x12345678 is
    // written as 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8) {
        buffer.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFFu));
    }
}

std::vector<std::uint8_t> archive(const std::vector<Entry>& entries) {
    std::vector<EntryExtent> extents;
    extents.reserve(entries.size());
    std::uint64_t totalBytes = kEndRecordBytes;
    for (const Entry& entry : entries) {
        extents.push_back({entry.name.size(), entry.data.size()});
        // The name counts twice because it stands in both headers. For "a.txt" with two data bytes
        // the total is 22 + 30 + 46 + 10 + 2 = 110.
        totalBytes +=
            kLocalHeaderBytes + kCentralHeaderBytes + 2 * entry.name.size() + entry.data.size();
    }
    requireWithinLimits(extents);

    // Every narrowing cast below is covered by the check above.
    std::vector<std::uint8_t> output;
    output.reserve(static_cast<std::size_t>(totalBytes));
    // The directory has to follow all local entries, yet each of its records needs values known
    // while its entry is written, so it grows in a second buffer alongside.
    std::vector<std::uint8_t> central;
    for (const Entry& entry : entries) {
        const std::uint32_t crc = CRC32::checksum(entry.data);
        const auto size = static_cast<std::uint32_t>(entry.data.size());
        const auto nameLength = static_cast<std::uint16_t>(entry.name.size());
        // Read before the signature is appended, since the offset must point at the first byte of
        // the local header.
        const auto localOffset = static_cast<std::uint32_t>(output.size());

        appendSignature(output, 0x03, 0x04);
        appendCommonFields(output, crc, size, nameLength);
        appendBytes(output, entry.name);
        // The data follows the name directly because the extra field length was written as 0.
        output.insert(output.end(), entry.data.begin(), entry.data.end());

        appendSignature(central, 0x01, 0x02);
        appendLE16(central, kVersion);  // made by: high byte 0
        appendCommonFields(central, crc, size, nameLength);
        appendLE16(central, 0);  // file comment length
        appendLE16(central, 0);  // disk number start
        appendLE16(central, 0);  // internal attributes
        appendLE(central, 0);    // external attributes
        appendLE(central, localOffset);
        appendBytes(central, entry.name);
    }

    // Taken before the directory is inserted; afterwards the output size would no longer be the
    // place where the directory starts.
    const auto centralOffset = static_cast<std::uint32_t>(output.size());
    const auto centralSize = static_cast<std::uint32_t>(central.size());
    const auto count = static_cast<std::uint16_t>(entries.size());
    output.insert(output.end(), central.begin(), central.end());

    appendSignature(output, 0x05, 0x06);
    appendLE16(output, 0);  // this disk
    appendLE16(output, 0);  // disk where the central directory starts
    // The count is written twice, for the entries on this disk and for the whole archive, which
    // are equal in a single-disk archive.
    appendLE16(output, count);
    appendLE16(output, count);
    appendLE(output, centralSize);
    appendLE(output, centralOffset);
    appendLE16(output, 0);  // comment length
    return output;
}

}  // namespace FinderMenuKit::StoredZIP
