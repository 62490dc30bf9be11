// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <span>

// The CRC-32 that ZIP headers carry (reflected polynomial 0xEDB88320, initial value and final
// xor 0xFFFFFFFF). Bytes are std::uint8_t throughout the file helpers.
namespace FinderMenuKit::CRC32 {

// Entry i is i run through eight shift-and-conditional-xor steps. Built on first use; safe
// when several threads ask at once.
const std::array<std::uint32_t, 256>& table();

// The checksum of no bytes is 0.
std::uint32_t checksum(std::span<const std::uint8_t> bytes);

}  // namespace FinderMenuKit::CRC32
