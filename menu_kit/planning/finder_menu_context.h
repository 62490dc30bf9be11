// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace FinderMenuKit {

// What the planner knows about one menu request.
struct FinderMenuContext {
    enum class Surface { items, container, sidebar, toolbar };

    Surface surface = Surface::items;
    // In the file manager's order; the caller caps the list at maxSelectedPaths.
    std::vector<std::string> selectedPaths;
    std::optional<std::string> targetPath;
    bool hostIsRunning = false;
    bool holdsOption = false;
    bool selectionContainsHidden = false;
    bool containerHasHiddenItems = false;

    bool hasSelection() const { return !selectedPaths.empty(); }

    friend bool operator==(const FinderMenuContext&, const FinderMenuContext&) = default;
};

inline constexpr std::array<FinderMenuContext::Surface, 4> allSurfaces = {
    FinderMenuContext::Surface::items,
    FinderMenuContext::Surface::container,
    FinderMenuContext::Surface::sidebar,
    FinderMenuContext::Surface::toolbar,
};

std::string_view rawValue(FinderMenuContext::Surface surface);
std::optional<FinderMenuContext::Surface> surfaceFromRawValue(std::string_view text);

}  // namespace FinderMenuKit
