// SPDX-License-Identifier: MIT
#pragma once

#include "fronts/common/front_start.h"

namespace KorvaneFinderSync {

// The clipboard, alerts, Alt key and icons of a Qt 5 file manager. Qt on Linux runs its main
// thread on GLib's default main context, which is what the extension's main queue uses.
ToolkitServices qtServices();

}  // namespace KorvaneFinderSync
