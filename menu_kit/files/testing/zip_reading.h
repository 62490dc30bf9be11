// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An independent reader for the archives the tests check: it walks the end record, the central
// directory and each local header, and throws std::runtime_error where they disagree.
namespace FinderMenuKit::Testing {

struct ZipItem {
    std::string name;
    std::uint16_t versionMadeBy = 0;
    std::uint16_t versionNeeded = 0;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint16_t dosTime = 0;
    std::uint16_t dosDate = 0;
    std::uint32_t crc = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t size = 0;
    std::uint32_t localHeaderOffset = 0;
    std::vector<std::uint8_t> data;
};

struct ZipListing {
    std::uint16_t entryCount = 0;
    std::uint32_t centralDirectorySize = 0;
    std::uint32_t centralDirectoryOffset = 0;
    std::vector<ZipItem> items;
};

ZipListing readZip(const std::vector<std::uint8_t>& archive);

std::vector<std::uint8_t> bytes(std::string_view text);

}  // namespace FinderMenuKit::Testing
