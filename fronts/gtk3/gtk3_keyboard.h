// SPDX-License-Identifier: MIT
#pragma once

namespace KorvaneFinderSync {

// Whether Alt is held now on the default GTK 3 display's keyboard.
bool gtk3AltIsHeld();

// Calls `changed` on the main thread each time Alt goes down or up on that keyboard: Nemo and
// Caja plan a selection's menus when the selection changes, so Alt pressed after selecting
// would otherwise leave the menu planned without it. Does nothing without a display.
void gtk3WatchAlt(void (*changed)());

}  // namespace KorvaneFinderSync
