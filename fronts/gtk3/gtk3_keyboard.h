// SPDX-License-Identifier: MIT
#pragma once

namespace KorvaneFinderSync {

// Whether Alt is held now on the default GTK 3 display's keyboard.
bool gtk3AltIsHeld();

}  // namespace KorvaneFinderSync
