// SPDX-License-Identifier: MIT
#include "fronts/dolphin/shown_folders.h"

#include <KUrlNavigator>
#include <QUrl>
#include <QWidget>
#include <algorithm>

namespace KorvaneFinderSync {
namespace {

// Tells whether a folder is the location of some navigator bar in a window, remembering each
// window's bars to spare a search of its children. A destroyed bar is skipped, and `/a/b/` matches
// `/a/b`.
bool anyAt(const std::vector<QPointer<KUrlNavigator>>& bars, const QUrl& folder) {
    return std::any_of(bars.begin(), bars.end(), [&folder](const QPointer<KUrlNavigator>& bar) {
        return bar && bar->locationUrl().matches(folder, QUrl::StripTrailingSlash);
    });
}

}  // namespace

bool ShownFolders::isShown(QWidget* window, const QUrl& folder) {
    if (!window)
        return false;
    Window& kept = keptFor(window);
    if (anyAt(kept.bars, folder))
        return true;
    // A miss may only mean that a bar was added since the last search, so the list is rebuilt
    // before the answer is no.
    kept.bars.clear();
    const auto found = window->findChildren<KUrlNavigator*>();
    for (KUrlNavigator* bar : found)
        kept.bars.emplace_back(bar);
    return anyAt(kept.bars, folder);
}

ShownFolders::Window& ShownFolders::keptFor(QWidget* window) {
    // Entries of destroyed windows are dropped first, so the list does not grow with closed
    // windows.
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                  [](const Window& kept) { return !kept.window; }),
                   windows_.end());
    for (Window& kept : windows_) {
        if (kept.window == window)
            return kept;
    }
    windows_.push_back({window, {}});
    return windows_.back();
}

}  // namespace KorvaneFinderSync
