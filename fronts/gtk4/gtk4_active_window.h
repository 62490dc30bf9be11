// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace KorvaneFinderSync {

// On Wayland, exports the active window of the GTK 4 application the module runs in, the first
// time it is seen: the export answers later, and a window exports once, so this is done when a
// menu is built and the handle is ready for its click. Nothing elsewhere. Main thread.
void gtk4ExportActiveWindow();

// The active window as a parent-window text: on X11 its id; on Wayland the handle it was
// exported under, once the export has answered; empty otherwise or when no window is active.
// Main thread.
std::string gtk4ActiveWindow();

}  // namespace KorvaneFinderSync
