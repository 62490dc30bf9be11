// SPDX-License-Identifier: MIT
#include "menu_kit/files/crc32.h"

namespace FinderMenuKit::CRC32 {
namespace {

// Computes CRC-32 one byte at a time through a lookup table, which is built once and then shared
// by all calls.
constexpr std::uint32_t kReflectedPolynomial = 0xEDB88320u;

std::array<std::uint32_t, 256> buildTable() {
    std::array<std::uint32_t, 256> entries{};
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        std::uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 1u) != 0 ? (value >> 1) ^ kReflectedPolynomial : value >> 1;
        }
        entries[i] = value;
    }
    return entries;
}

}  // namespace

const std::array<std::uint32_t, 256>& table() {
    static const std::array<std::uint32_t, 256> entries = buildTable();
    return entries;
}

std::uint32_t checksum(std::span<const std::uint8_t> bytes) {
    const auto& entries = table();
    std::uint32_t value = 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes) {
        // The low byte of the running value, mixed with the input byte, picks the entry; the other
        // 24 bits move down and are xored in.
        value = (value >> 8) ^ entries[(value ^ byte) & 0xFFu];
    }
    return ~value;
}

}  // namespace FinderMenuKit::CRC32
