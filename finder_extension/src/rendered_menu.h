// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "finder_extension/platform/menu.h"
#include "finder_extension/src/built_menu.h"

namespace KorvaneFinderSync {

// A menu with what its tags stood for when it was rendered. A file manager may keep several
// menus open and let an older one be clicked after a newer one was built, so a front keeps this
// for as long as its menu lives and hands it back with the clicked tag: the click then acts on
// that menu's own entries and truncation flag, whatever was rendered since.
struct RenderedMenu {
    std::shared_ptr<PlatformMenu> menu;
    BuiltMenu built;
};

}  // namespace KorvaneFinderSync
