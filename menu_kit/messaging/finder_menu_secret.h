// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace FinderMenuKit::FinderMenuSecret {

inline constexpr std::size_t keyLength = 32;

// 32 bytes from the system's secure random source, or nothing when the source fails.
std::optional<std::string> generateKey();

// The same with the random source supplied: it fills the buffer and answers whether it could.
using RandomSource = bool (*)(unsigned char* buffer, std::size_t length);
std::optional<std::string> generateKey(RandomSource source);

}  // namespace FinderMenuKit::FinderMenuSecret
