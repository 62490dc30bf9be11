// SPDX-License-Identifier: MIT
#pragma once

#include <glib-object.h>
#include <glib.h>

#include <memory>
#include <string>

// Owning handles for the GLib values this code holds, so that early returns cannot leak.
namespace KorvaneLinux::GLibHandles {

// Gives a value back with `release`; a null handle releases nothing.
template <auto release>
struct Release {
    template <class T>
    void operator()(T* value) const {
        if (value != nullptr)
            release(value);
    }
};

// A value of type T that is given back with `release`, for the types without an alias below
// (a GSettingsSchema, say).
template <class T, auto release>
using Owned = std::unique_ptr<T, Release<release>>;

template <class T>
using Object = Owned<T, g_object_unref>;
using Chars = Owned<char, g_free>;
using Strv = Owned<gchar*, g_strfreev>;
using Error = Owned<GError, g_error_free>;
using Variant = Owned<GVariant, g_variant_unref>;
using Bytes = Owned<GBytes, g_bytes_unref>;
using MainContext = Owned<GMainContext, g_main_context_unref>;
using MainLoop = Owned<GMainLoop, g_main_loop_unref>;
using Source = Owned<GSource, g_source_unref>;

// A list that owns both its links and the objects they hold.
struct ObjectListFree {
    void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};
using ObjectList = std::unique_ptr<GList, ObjectListFree>;

// A new reference to `object`, held.
template <class T>
Object<T> ref(T* object) {
    return Object<T>(object != nullptr ? static_cast<T*>(g_object_ref(object)) : nullptr);
}

// Takes a g_malloc'ed string; nullptr gives "".
inline std::string takeString(char* text) {
    Chars owned(text);
    return owned ? std::string(owned.get()) : std::string();
}

}  // namespace KorvaneLinux::GLibHandles
