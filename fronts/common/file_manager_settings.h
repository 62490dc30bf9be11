// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

// The two stores the GTK file managers keep their preferences in. Each call changes one
// boolean of one file manager to true, and returns false when that file manager's store or key
// is not there, so that the caller can fall back.
namespace KorvaneFinderSync::FileManagerSettings {

// A key of a GSettings schema (Nemo, Caja, GNOME Files); a schema that is not installed is
// looked up, never opened, as GLib stops the process on one it cannot find.
bool turnOnGSetting(const char* schema, const char* key);

// The value of a boolean key of a GSettings schema, or nothing when it is not installed.
std::optional<bool> gSetting(const char* schema, const char* key);

// The same, read through settings kept open for the process, as a menu asks for it each time it
// opens and opening a schema costs far more than reading a key. Main thread only.
std::optional<bool> keptGSetting(const char* schema, const char* key);

// A property of an xfconf channel (Thunar), through the xfconf daemon on the session bus.
bool turnOnXfconfProperty(const char* channel, const char* property);

}  // namespace KorvaneFinderSync::FileManagerSettings
