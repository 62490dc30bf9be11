// SPDX-License-Identifier: MIT
#include "host/shared_state/linux_presets.h"

#include <algorithm>

namespace KorvaneHost {
namespace {

// Holds the fixed table of known terminals and editors and finds an entry in it by desktop id or
// name, ignoring the case of ASCII letters.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    // Folds A to Z only, whatever the locale: 'K' becomes 'K' - 'A' + 'a' = 'k', and any other
    // byte is compared as it is.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The sizes are compared first because std::equal() reads as many characters from `b` as `a`
    // has, and would run past the end of a shorter `b`.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

// The table is built on the first call, which is thread-safe for a local static, and is never
// changed afterwards, so references to it stay valid.
const std::vector<LinuxAppPreset>& linuxPresets() {
    // Terminals that take no folder argument (xterm) open in the working directory, which every
    // launch sets to the chosen folder.
    static const std::vector<LinuxAppPreset> presets = {
        {"GNOME Console", "org.gnome.Console", "kgx", {"--working-directory={dir}"}, true},
        {"GNOME Terminal",
         "org.gnome.Terminal",
         "gnome-terminal",
         {"--working-directory={dir}"},
         true},
        {"Konsole", "org.kde.konsole", "konsole", {"--workdir", "{dir}"}, true},
        {"xterm", "debian-xterm", "xterm", {}, true},
        {"Alacritty", "Alacritty", "alacritty", {"--working-directory", "{dir}"}, true},
        {"kitty", "kitty", "kitty", {"--directory", "{dir}"}, true},
        {"WezTerm", "org.wezfurlong.wezterm", "wezterm", {"start", "--cwd", "{dir}"}, true},
        {"Ptyxis",
         "org.gnome.Ptyxis",
         "ptyxis",
         {"--new-window", "--working-directory={dir}"},
         true},
        {"Tilix", "com.gexperts.Tilix", "tilix", {"--working-directory={dir}"}, true},
        {"Visual Studio Code", "code", "code", {"{file}"}, false},
        {"GNOME Text Editor", "org.gnome.TextEditor", "gnome-text-editor", {"{file}"}, false},
        {"gedit", "org.gnome.gedit", "gedit", {"{file}"}, false},
        {"Kate", "org.kde.kate", "kate", {"{file}"}, false},
    };
    return presets;
}

// The program is not compared: "CODE" finds the entry with the id "code", but "kgx" finds nothing.
const LinuxAppPreset* findLinuxPreset(std::string_view nameOrID) {
    const auto& presets = linuxPresets();
    auto found = std::find_if(presets.begin(), presets.end(), [&](const LinuxAppPreset& preset) {
        return equalIgnoringCase(preset.desktopID, nameOrID) ||
               equalIgnoringCase(preset.name, nameOrID);
    });
    // Points into the static table, so the caller must not free it.
    return found == presets.end() ? nullptr : &*found;
}

}  // namespace KorvaneHost
