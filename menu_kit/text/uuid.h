// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace FinderMenuKit {

// A 128-bit identifier. Its text is the 36-character 8-4-4-4-12 form: read in either letter
// case, always written in upper case.
struct UUID {
    std::array<std::uint8_t, 16> bytes{};

    static std::optional<UUID> parse(std::string_view text);

    // A new random (version 4) UUID from the system's secure random source.
    static UUID random();

    std::string uuidString() const;

    friend bool operator==(const UUID&, const UUID&) = default;
    friend auto operator<=>(const UUID&, const UUID&) = default;
};

}  // namespace FinderMenuKit
