#pragma once

#include <glib-object.h>

#include "nautilus/nautilus_front.h"

namespace KorvaneFinderSync {

// The GObject type that GNOME Files asks for menus: it implements NautilusMenuProvider and
// hands every request to the front. Registered once, in the module's type module.
void registerKorvaneMenuProvider(GTypeModule* module, NautilusFront* front);
GType korvaneMenuProviderType();

}  // namespace KorvaneFinderSync
