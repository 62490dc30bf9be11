// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace KorvaneFinderSync {

// The handles under which the file manager's windows were exported for another program's
// dialogs to stand over them (xdg-foreign on Wayland). An export answers later, and a window is
// exported once, so each window is exported when it is first seen, well before a click needs
// its name, and its handle kept for as long as the window lives. Keys are the toolkit's window
// objects, which the cache never touches. Main thread only, like the toolkit.
class ExportedWindows {
  public:
    using Window = const void*;

    // True the first time a window is seen: the caller is to export it now and report the
    // answer. False for a window exported, being exported, or that could not be.
    [[nodiscard]] bool firstSight(Window window);
    // The export's answer. A handle that could not name a parent window leaves the window
    // unnamed; an answer for a window not awaiting one (gone since) is dropped.
    void exported(Window window, std::string_view handle);
    // The export could not start: the window stays unnamed and is not exported again.
    void failed(Window window);
    // The window has gone; another may be made at its address.
    void forget(Window window);

    // "wayland:" and the window's handle once the export has answered; empty before, and for a
    // window never seen or that could not be exported.
    std::string parentWindow(Window window) const;

  private:
    enum class State { exporting, exported, unnamed };
    struct Entry {
        State state = State::exporting;
        std::string text;  // when exported
    };
    std::map<Window, Entry> windows_;
};

}  // namespace KorvaneFinderSync
