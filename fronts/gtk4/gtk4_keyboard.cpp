// SPDX-License-Identifier: MIT
#include "fronts/gtk4/gtk4_keyboard.h"

#include <gdk/gdk.h>

namespace KorvaneFinderSync {

bool gtk4AltIsHeld() {
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* keyboard = seat ? gdk_seat_get_keyboard(seat) : nullptr;
    return keyboard && (gdk_device_get_modifier_state(keyboard) & GDK_ALT_MASK) != 0;
}

}  // namespace KorvaneFinderSync
