#pragma once

// The extension API declares its module entry points without C linkage, so it is read inside
// extern "C"; GTK and GLib come first so that their own C++ parts stay outside.
#include <gtk/gtk.h>

extern "C" {
#include <nautilus-extension.h>
}
