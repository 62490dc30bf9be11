// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "finder_extension/platform/alerts.h"
#include "finder_extension/platform/image.h"
#include "finder_extension/platform/pasteboard.h"
#include "fronts/common/file_manager_front.h"

namespace KorvaneFinderSync {

// What a file manager's toolkit provides to the extension; the rest of the platform is the
// Linux one, the same in every file manager.
struct ToolkitServices {
    std::shared_ptr<Pasteboard> pasteboard;
    std::shared_ptr<Alerts> alerts;
    std::shared_ptr<Images> images;
    std::function<bool()> altIsHeld;
    // Calls its argument on the main thread whenever Alt goes down or up, where the toolkit can
    // tell; empty where it cannot.
    std::function<void(void (*)())> watchAlt;
};

// The one front of a file manager's process, over the session bus and the default main context
// (which every one of these file managers iterates on its main thread), or nullptr without a
// bus. `menusChanged` runs on the main thread whenever what a menu offers changes without the
// selection changing: the host's bus name gains or loses its owner, Alt goes down or up, or a
// folder's background scan found what its menu did not show. It is for file managers that keep
// menus until told they changed. Never destroyed: file managers keep their modules loaded for
// the life of the process.
FileManagerFront* startFileManagerFront(ToolkitServices services,
                                        const std::string& localeDirectory, void (*menusChanged)());

// The catalogues installed with a module, found from the folder of the file that holds
// `anchor` (a symbol of the module), so that they follow the prefix it was installed under. A
// module copied elsewhere on its own (a desktop test's) looks where a program would.
std::string moduleLocaleDirectory(const void* anchor, const char* relativeDirectory);

}  // namespace KorvaneFinderSync
