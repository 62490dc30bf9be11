// SPDX-License-Identifier: MIT
#include "fronts/gtk3/gtk3_keyboard.h"

#include <gdk/gdk.h>

namespace KorvaneFinderSync {

namespace {

GdkKeymap* defaultKeymap() {
    GdkDisplay* display = gdk_display_get_default();
    return display ? gdk_keymap_get_for_display(display) : nullptr;
}

bool altIn(GdkKeymap* keymap) {
    return (gdk_keymap_get_modifier_state(keymap) & GDK_MOD1_MASK) != 0;
}

struct AltWatch {
    void (*changed)();
    bool held;
};

// The state changes with every Shift or Caps Lock too; only Alt changes the menu.
void stateChanged(GdkKeymap* keymap, gpointer data) {
    auto* watch = static_cast<AltWatch*>(data);
    const bool held = altIn(keymap);
    if (held == watch->held)
        return;
    watch->held = held;
    watch->changed();
}

}  // namespace

bool gtk3AltIsHeld() {
    GdkKeymap* keymap = defaultKeymap();
    return keymap && altIn(keymap);
}

void gtk3WatchAlt(void (*changed)()) {
    GdkKeymap* keymap = defaultKeymap();
    if (!keymap || !changed)
        return;
    // Lives as long as the keymap, which lives as long as the process's display.
    auto* watch = new AltWatch{changed, altIn(keymap)};
    g_signal_connect_data(
        keymap, "state-changed", G_CALLBACK(stateChanged), watch,
        [](gpointer data, GClosure*) { delete static_cast<AltWatch*>(data); }, GConnectFlags{});
}

}  // namespace KorvaneFinderSync
