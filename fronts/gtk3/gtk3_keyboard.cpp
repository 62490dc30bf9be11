// SPDX-License-Identifier: MIT
#include "fronts/gtk3/gtk3_keyboard.h"

#include <gdk/gdk.h>

namespace KorvaneFinderSync {

bool gtk3AltIsHeld() {
    GdkDisplay* display = gdk_display_get_default();
    GdkKeymap* keymap = display ? gdk_keymap_get_for_display(display) : nullptr;
    return keymap && (gdk_keymap_get_modifier_state(keymap) & GDK_MOD1_MASK) != 0;
}

}  // namespace KorvaneFinderSync
