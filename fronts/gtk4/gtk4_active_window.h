// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace KorvaneFinderSync {

// The active window of the GTK 4 application the module runs in, as a parent-window text: on X11
// its id; empty elsewhere (a Wayland handle comes from an export whose answer arrives later) or
// when no window is active. Main thread.
std::string gtk4ActiveWindow();

}  // namespace KorvaneFinderSync
