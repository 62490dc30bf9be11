// SPDX-License-Identifier: MIT
#pragma once

#include "fronts/common/front_start.h"

namespace KorvaneFinderSync {

// The clipboard, alerts, Alt key and icons of a GTK 4 file manager.
ToolkitServices gtk4Services();

}  // namespace KorvaneFinderSync
