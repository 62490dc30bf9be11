// SPDX-License-Identifier: MIT
#include "fronts/common/exported_windows.h"

#include "linux/parent_window.h"

namespace KorvaneFinderSync {

// Keeps one entry per window, which starts as exporting and is settled once, as exported or
// unnamed. firstSight adds the entry, and exported or failed settles it; both ignore a window that
// has no entry or is already settled. Only forget undoes a settled state, by erasing the entry,
// after which firstSight answers true again.
bool ExportedWindows::firstSight(Window window) {
    // try_emplace leaves an existing entry as it is, so asking again cannot reset a window to
    // exporting.
    return windows_.try_emplace(window).second;
}

void ExportedWindows::exported(Window window, std::string_view handle) {
    const auto found = windows_.find(window);
    if (found == windows_.end() || found->second.state != State::exporting)
        return;
    // Read back as the host will read it, so that a handle the host would refuse is not sent.
    const auto parent = KorvaneLinux::ParentWindow::parse("wayland:" + std::string(handle));
    if (!parent) {
        found->second.state = State::unnamed;
        return;
    }
    // State and text are set together, so parentWindow never finds an exported entry without its
    // text.
    found->second = Entry{State::exported, parent->text()};
}

void ExportedWindows::failed(Window window) {
    const auto found = windows_.find(window);
    if (found != windows_.end() && found->second.state == State::exporting)
        found->second.state = State::unnamed;
}

void ExportedWindows::forget(Window window) {
    windows_.erase(window);
}

std::string ExportedWindows::parentWindow(Window window) const {
    const auto found = windows_.find(window);
    if (found == windows_.end() || found->second.state != State::exported)
        return {};
    return found->second.text;
}

}  // namespace KorvaneFinderSync
