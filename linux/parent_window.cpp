// SPDX-License-Identifier: MIT
#include "linux/parent_window.h"

#include <cstdio>

namespace KorvaneLinux {
namespace {

// Turns the text that names a dialog's parent window into a ParentWindow and back. parse() picks a
// reader by the prefix, in lower case only, and hands it the rest. x11() is the one range check
// for ids, whether they come from text or from a caller, and text() writes the form that parse()
// reads.
constexpr std::string_view kX11 = "x11:";
constexpr std::string_view kWayland = "wayland:";

std::optional<std::uint32_t> hexValue(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<std::uint32_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<std::uint32_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint32_t>(c - 'A' + 10);
    return std::nullopt;
}

std::optional<ParentWindow> parseX11(std::string_view digits) {
    // Eight digits hold any 29-bit id; leading zeros beyond that are no id anyone writes.
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    std::uint32_t id = 0;
    for (const char c : digits) {
        const auto value = hexValue(c);
        if (!value)
            return std::nullopt;
        // Eight digits are 32 bits, so this cannot overflow: "1a" gives 1 * 16 + 10 = 26.
        id = id * 16 + *value;
    }
    return ParentWindow::x11(id);
}

std::optional<ParentWindow> parseWayland(std::string_view handle) {
    if (handle.empty() || handle.size() > ParentWindow::maxWaylandHandle)
        return std::nullopt;
    for (const char c : handle) {
        // Bytes from 0x80 up fail one of the two tests either way: as a signed char they are
        // negative, as an unsigned one they exceed '~'.
        if (c <= ' ' || c > '~')
            return std::nullopt;
    }
    return ParentWindow{ParentWindow::System::wayland, 0, std::string(handle)};
}

}  // namespace

std::optional<ParentWindow> ParentWindow::parse(std::string_view text) {
    if (text.substr(0, kX11.size()) == kX11)
        return parseX11(text.substr(kX11.size()));
    if (text.substr(0, kWayland.size()) == kWayland)
        return parseWayland(text.substr(kWayland.size()));
    return std::nullopt;
}

std::optional<ParentWindow> ParentWindow::x11(unsigned long id) {
    // The range is checked before the cast, so a 64-bit id cannot be cut down to one that looks
    // valid.
    if (id == 0 || id > maxX11ID)
        return std::nullopt;
    return ParentWindow{System::x11, static_cast<std::uint32_t>(id), {}};
}

std::string ParentWindow::text() const {
    if (system == System::wayland)
        return std::string(kWayland) + waylandHandle;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%x", static_cast<unsigned>(x11ID));
    return std::string(kX11) + digits;
}

}  // namespace KorvaneLinux
