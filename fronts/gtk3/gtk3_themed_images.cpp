// SPDX-License-Identifier: MIT
#include "fronts/gtk3/gtk3_themed_images.h"

#include <gtk/gtk.h>

#include <memory>

namespace KorvaneFinderSync {

ImageRef Gtk3ThemedImages::systemSymbolImage(const std::string& name) {
    // The default icon theme belongs to the default screen, so the screen is checked first:
    // without a display the answer is null, as it is for an empty name or one the theme lacks.
    GtkIconTheme* theme = gdk_screen_get_default() ? gtk_icon_theme_get_default() : nullptr;
    if (!theme || name.empty() || !gtk_icon_theme_has_icon(theme, name.c_str()))
        return nullptr;
    auto image = std::make_shared<PlatformImage>();
    image->name = name;
    return image;
}

ImageRef Gtk3ThemedImages::emptyImage() {
    return std::make_shared<PlatformImage>();
}

}  // namespace KorvaneFinderSync
