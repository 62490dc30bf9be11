// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A ZIP archive writer without compression: every entry uses the stored method, carries the
// time 00:00:00 of 1980-01-01 (so equal input gives byte-identical archives) and has no extra
// field, comment, data descriptor or ZIP64 record.
namespace FinderMenuKit::StoredZIP {

struct Entry {
    std::string name;                // the path inside the archive, written as its bytes, unchecked
    std::vector<std::uint8_t> data;  // written unchanged

    friend bool operator==(const Entry&, const Entry&) = default;
};

// Thrown by `archive` for input that the ZIP fields cannot hold: a name longer than 65535 bytes,
// more than 65535 entries, an entry of 2^32 bytes or more, or a local header offset, central
// directory size or central directory offset of 2^32 or more. Nothing is written truncated.
class LimitError : public std::length_error {
  public:
    using std::length_error::length_error;
};

// The archive bytes: local headers with names and data in list order, then the central
// directory in the same order, then the end of central directory record. Names are not checked
// for duplicates, leading slashes or "..". Throws LimitError (above) before building anything.
std::vector<std::uint8_t> archive(const std::vector<Entry>& entries);

// Appends the four bytes of `value`, least significant first.
void appendLE(std::vector<std::uint8_t>& buffer, std::uint32_t value);

}  // namespace FinderMenuKit::StoredZIP
