// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/src/desktop.h"
#include "menu_kit/config/external_app.h"
#include "menu_kit/files/finder_placeholder.h"
#include "menu_kit/messaging/finder_click_payload.h"

namespace KorvaneHost {

struct LaunchPlan {
    bool viaDesktopEntry = false;        // `program` is a .desktop file to launch through GIO
    std::string program;                 // the application's path
    std::vector<std::string> arguments;  // expanded; the files when viaDesktopEntry
    Environment environment;             // added to the host's own
    // The folder the user chose: the selected folder, the folder of the selected file, or the
    // folder the menu was opened on. Terminals that take no folder argument open there.
    std::string workingDirectory;

    // argv for a direct start: the program, then the arguments.
    std::vector<std::string> argv() const;
};

// The launch for a click: the app's arguments with their placeholders filled from the payload.
LaunchPlan planLaunch(const FinderMenuKit::ExternalApp& app,
                      const FinderMenuKit::FinderClickPayload& payload,
                      const FinderMenuKit::FinderPlaceholder::DirectoryTest& isDirectory);

// Asks the file system; a path that cannot be examined is "does not know". Links are followed,
// as the file manager shows a link to a folder as a folder.
std::optional<bool> isDirectoryOnDisk(const std::string& path);

// Carries the plan out; `settled` hears how it went (Desktop::LaunchSettled).
void launch(const LaunchPlan& plan, Desktop& desktop, Desktop::LaunchSettled settled);

}  // namespace KorvaneHost
