// SPDX-License-Identifier: MIT
#include "fronts/gtk4/gtk4_keyboard.h"

#include <gdk/gdk.h>

namespace KorvaneFinderSync {

namespace {

GdkDevice* seatKeyboard() {
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
    return seat ? gdk_seat_get_keyboard(seat) : nullptr;
}

bool altIn(GdkDevice* keyboard) {
    return (gdk_device_get_modifier_state(keyboard) & GDK_ALT_MASK) != 0;
}

struct AltWatch {
    void (*changed)();
    bool held;
};

// The modifier state changes with every Shift or Caps Lock too; only Alt changes the menu.
void modifiersChanged(GdkDevice* keyboard, GParamSpec*, gpointer data) {
    auto* watch = static_cast<AltWatch*>(data);
    const bool held = altIn(keyboard);
    if (held == watch->held)
        return;
    watch->held = held;
    watch->changed();
}

}  // namespace

bool gtk4AltIsHeld() {
    GdkDevice* keyboard = seatKeyboard();
    return keyboard && altIn(keyboard);
}

void gtk4WatchAlt(void (*changed)()) {
    GdkDevice* keyboard = seatKeyboard();
    if (!keyboard || !changed)
        return;
    // Lives as long as the keyboard, which lives as long as the process's display.
    auto* watch = new AltWatch{changed, altIn(keyboard)};
    g_signal_connect_data(
        keyboard, "notify::modifier-state", G_CALLBACK(modifiersChanged), watch,
        [](gpointer data, GClosure*) { delete static_cast<AltWatch*>(data); }, GConnectFlags{});
}

}  // namespace KorvaneFinderSync
