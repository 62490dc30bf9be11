// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace FinderMenuKit {

// A known terminal or editor, for the host application to offer when adding an application.
struct ExternalAppPreset {
    std::string name;
    std::string bundleID;
    bool passesDirectory = false;

    // The bundle identifier is the preset's identity.
    const std::string& id() const { return bundleID; }

    friend bool operator==(const ExternalAppPreset&, const ExternalAppPreset&) = default;
};

const std::vector<ExternalAppPreset>& allPresets();

}  // namespace FinderMenuKit
