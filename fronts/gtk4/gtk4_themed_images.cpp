// SPDX-License-Identifier: MIT
#include "fronts/gtk4/gtk4_themed_images.h"

#include <gtk/gtk.h>

#include <memory>

namespace KorvaneFinderSync {

ImageRef Gtk4ThemedImages::systemSymbolImage(const std::string& name) {
    GdkDisplay* display = gdk_display_get_default();
    // Without a default display there is no icon theme to ask, so the result is null, as for an
    // empty or unknown name; emptyImage instead returns an image object with no name set.
    if (!display || name.empty())
        return nullptr;
    if (!gtk_icon_theme_has_icon(gtk_icon_theme_get_for_display(display), name.c_str()))
        return nullptr;
    auto image = std::make_shared<PlatformImage>();
    image->name = name;
    return image;
}

ImageRef Gtk4ThemedImages::emptyImage() {
    return std::make_shared<PlatformImage>();
}

}  // namespace KorvaneFinderSync
