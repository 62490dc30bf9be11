// SPDX-License-Identifier: MIT
#pragma once

namespace KorvaneFinderSync {

// Whether Alt is held now on the keyboard of the default display's default seat. Under Wayland
// that is the state the compositor last sent the seat, which it sends only to a window with the
// keyboard focus: a file manager's window when its menu is asked for.
bool gtk4AltIsHeld();

// Calls `changed` on the main thread each time Alt goes down or up on that keyboard, for as
// long as the display lives: GNOME Files plans a selection's menus when the selection changes,
// so Alt pressed after selecting would otherwise leave the menu planned without it. Does
// nothing without a display or a keyboard.
void gtk4WatchAlt(void (*changed)());

}  // namespace KorvaneFinderSync
