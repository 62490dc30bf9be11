// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace KorvaneLinux {

// The window a dialog should stand over, named the way desktop portals name a parent window:
// "x11:" and the window's id in hexadecimal, or "wayland:" and a handle the window's program
// exported through xdg-foreign. It comes from outside, beside a request, so it is read strictly
// and used only to place a dialog.
struct ParentWindow {
    enum class System { x11, wayland };

    // X11 ids are 29 bits wide; "wayland:" handles are short tokens in practice.
    static constexpr std::uint32_t maxX11ID = 0x1FFFFFFF;
    static constexpr std::size_t maxWaylandHandle = 255;

    System system = System::x11;
    std::uint32_t x11ID = 0;    // when x11: never 0
    std::string waylandHandle;  // when wayland: printable ASCII, no space, never empty

    // Nothing for any text that is not one of the two forms exactly: no sign, no "0x", no
    // whitespace, nothing after the id.
    static std::optional<ParentWindow> parse(std::string_view text);
    // An X11 window's name; nothing for an id no X11 window can have.
    static std::optional<ParentWindow> x11(unsigned long id);

    // The text parse() reads back as this window.
    std::string text() const;

    bool operator==(const ParentWindow&) const = default;
};

}  // namespace KorvaneLinux
