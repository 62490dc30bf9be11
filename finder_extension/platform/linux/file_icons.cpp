// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/file_icons.h"

#include <gio/gio.h>

#include "linux/glib_handles.h"

namespace KorvaneFinderSync::FileIcons {
namespace {

// Finds an icon name for a path, trying the icon a desktop entry names for itself, then the icon
// GIO reports for the file, then the icon of the content type its name suggests. A file that GIO
// can query ends the search, even when its icon gives an empty name.
std::string desktopEntryIcon(const std::string& path) {
    GKeyFile* file = g_key_file_new();
    std::string icon;
    // An entry that fails to load leaves the name empty, which sends the caller on to the content
    // type.
    if (g_key_file_load_from_file(file, path.c_str(), G_KEY_FILE_NONE, nullptr))
        icon = KorvaneLinux::GLibHandles::takeString(g_key_file_get_locale_string(
            file, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_ICON, nullptr, nullptr));
    g_key_file_free(file);
    return icon;
}

std::string nameOf(GIcon* icon) {
    if (icon == nullptr)
        return {};
    if (G_IS_THEMED_ICON(icon)) {
        // The array belongs to the icon, so the first name is copied out and nothing is freed.
        const char* const* names = g_themed_icon_get_names(G_THEMED_ICON(icon));
        return names != nullptr && names[0] != nullptr ? std::string(names[0]) : std::string();
    }
    return KorvaneLinux::GLibHandles::takeString(g_icon_to_string(icon));
}

}  // namespace

std::string iconName(const std::string& path) {
    if (g_str_has_suffix(path.c_str(), ".desktop")) {
        if (auto icon = desktopEntryIcon(path); !icon.empty())
            return icon;
    }
    KorvaneLinux::GLibHandles::Object<GFile> file(g_file_new_for_path(path.c_str()));
    KorvaneLinux::GLibHandles::Object<GFileInfo> info(g_file_query_info(
        file.get(), G_FILE_ATTRIBUTE_STANDARD_ICON, G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    if (info)
        return nameOf(g_file_info_get_icon(info.get()));
    // A path that does not exist still gets the icon of whatever its name suggests.
    KorvaneLinux::GLibHandles::Chars type(g_content_type_guess(path.c_str(), nullptr, 0, nullptr));
    // The type was guessed without any file data, so only the name counted.
    KorvaneLinux::GLibHandles::Object<GIcon> icon(g_content_type_get_icon(type.get()));
    return nameOf(icon.get());
}

}  // namespace KorvaneFinderSync::FileIcons
