#pragma once

#include <glib-object.h>

#include "fronts/common/file_manager_front.h"

namespace KorvaneFinderSync {

// The GObject type that GNOME Files asks for menus: it implements NautilusMenuProvider and
// hands every request to the front. Registered once, in the module's type module.
void registerKorvaneMenuProvider(GTypeModule* module, FileManagerFront* front);
GType korvaneMenuProviderType();

// Tells Nautilus that the menus it holds are out of date. It asks for menus when the selection
// changes, not when one pops up, so without this the same selection keeps offering what was
// planned before (such as "Launch Korvane" after the host has started). Main thread only.
void korvaneMenuItemsChanged();

}  // namespace KorvaneFinderSync
