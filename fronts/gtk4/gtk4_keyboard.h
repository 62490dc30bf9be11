// SPDX-License-Identifier: MIT
#pragma once

namespace KorvaneFinderSync {

// Whether Alt is held now on the keyboard of the default display's default seat.
bool gtk4AltIsHeld();

}  // namespace KorvaneFinderSync
