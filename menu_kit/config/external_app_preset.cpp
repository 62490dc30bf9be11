// SPDX-License-Identifier: MIT
#include "menu_kit/config/external_app_preset.h"

namespace FinderMenuKit {

// Supplies the fixed table of known terminals and editors, built on the first call and shared by
// later ones. The language makes that first construction thread-safe. The four terminals come
// first and are the entries with passesDirectory set. Names may repeat: "Sublime Text" stands at
// indexes 7 and 8, so an entry must be told apart by its bundle identifier.
const std::vector<ExternalAppPreset>& allPresets() {
    static const std::vector<ExternalAppPreset> presets = {
        {"终端", "com.apple.Terminal", true},
        {"iTerm2", "com.googlecode.iterm2", true},
        {"Warp", "dev.warp.Warp-Stable", true},
        {"Ghostty", "com.mitchellh.ghostty", true},
        {"Visual Studio Code", "com.microsoft.VSCode", false},
        {"Cursor", "com.todesktop.230313mzl4w4u92", false},
        {"Zed", "dev.zed.Zed", false},
        {"Sublime Text", "com.sublimetext.4", false},
        {"Sublime Text", "com.sublimetext.3", false},
        {"Xcode", "com.apple.dt.Xcode", false},
        {"IntelliJ IDEA", "com.jetbrains.intellij", false},
        {"PyCharm", "com.jetbrains.pycharm", false},
        {"WebStorm", "com.jetbrains.WebStorm", false},
        {"GoLand", "com.jetbrains.goland", false},
        {"PhpStorm", "com.jetbrains.phpstorm", false},
        {"CLion", "com.jetbrains.clion", false},
        {"Rider", "com.jetbrains.rider", false},
        {"Android Studio", "com.google.android.studio", false},
        {"BBEdit", "com.barebones.bbedit", false},
        {"TextMate", "com.macromates.TextMate", false},
        {"Nova", "com.panic.Nova", false},
        {"CotEditor", "com.coteditor.CotEditor", false},
        {"Typora", "abnerworks.Typora", false},
        {"Obsidian", "md.obsidian", false},
    };
    // A reference to the static table, not a copy; it stays valid until static objects are
    // destroyed at program exit.
    return presets;
}

}  // namespace FinderMenuKit
