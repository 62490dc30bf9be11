// SPDX-License-Identifier: MIT
#include "host/shared_state/linux_preset_app.h"

#include <glib.h>

#include "linux/glib_handles.h"

namespace KorvaneHost {

// Turns a preset into an application entry by looking up its program and storing the path found.
// The lookup is a parameter, so a caller can supply one that does not search PATH.
std::optional<std::string> programOnPath(const std::string& program) {
    // GLib returns a newly allocated string or null; the handle owns it, so the path is copied out
    // before return.
    KorvaneLinux::GLibHandles::Chars found(g_find_program_in_path(program.c_str()));
    if (!found) {
        return std::nullopt;
    }
    return std::string(found.get());
}

KorvaneLinux::Result<FinderMenuKit::ExternalApp> appFromLinuxPreset(
    const LinuxAppPreset& preset, const ProgramLookup& findProgram) {
    std::optional<std::string> path = findProgram(preset.program);
    // A lookup that answers with an empty path counts as not installed.
    if (!path || path->empty()) {
        return KorvaneLinux::Result<FinderMenuKit::ExternalApp>::failure(
            preset.program + " (" + preset.name + ") is not installed");
    }
    FinderMenuKit::ExternalApp app;
    app.id = FinderMenuKit::UUID::random();
    app.name = preset.name;
    app.bundleID = preset.desktopID;
    app.path = std::move(*path);
    app.arguments = preset.arguments;
    app.passesDirectory = preset.passesDirectory;
    app.showsInMenu = true;
    app.showsOnToolbar = true;
    return app;
}

}  // namespace KorvaneHost
