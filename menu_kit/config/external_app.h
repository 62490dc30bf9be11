// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <vector>

#include "menu_kit/text/uuid.h"

namespace FinderMenuKit {

// An external application (terminal, editor) that the open-with submenu offers.
struct ExternalApp {
    UUID id;
    std::string name;
    std::string bundleID;
    std::string path;
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;
    bool passesDirectory = false;
    bool opensNewInstance = false;
    bool showsInMenu = false;
    bool showsOnToolbar = false;

    // Texts compare by canonical equivalence; the environment compares as a map.
    friend bool operator==(const ExternalApp& a, const ExternalApp& b);
};

}  // namespace FinderMenuKit
