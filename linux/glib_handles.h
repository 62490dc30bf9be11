#pragma once

#include <glib-object.h>
#include <glib.h>

#include <memory>
#include <string>

// Owning handles for the GLib values this platform holds, so that early returns cannot leak.
namespace KorvaneFinderSync::GLibHandles {

struct ObjectUnref {
    void operator()(gpointer object) const {
        if (object != nullptr)
            g_object_unref(object);
    }
};
template <class T>
using Object = std::unique_ptr<T, ObjectUnref>;

struct Free {
    void operator()(gpointer memory) const { g_free(memory); }
};
using Chars = std::unique_ptr<char, Free>;

struct ErrorFree {
    void operator()(GError* error) const {
        if (error != nullptr)
            g_error_free(error);
    }
};
using Error = std::unique_ptr<GError, ErrorFree>;

struct VariantUnref {
    void operator()(GVariant* value) const {
        if (value != nullptr)
            g_variant_unref(value);
    }
};
using Variant = std::unique_ptr<GVariant, VariantUnref>;

// Takes a g_malloc'ed string; nullptr gives "".
inline std::string takeString(char* text) {
    Chars owned(text);
    return owned ? std::string(owned.get()) : std::string();
}

}  // namespace KorvaneFinderSync::GLibHandles
