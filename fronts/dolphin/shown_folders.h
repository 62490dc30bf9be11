// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <vector>

class KUrlNavigator;
class QUrl;
class QWidget;

namespace KorvaneFinderSync {

// Whether a window shows a folder: whether one of its location bars (KUrlNavigator) is at it.
//
// A Dolphin window holds some hundreds of objects, and searching them all on every menu would
// add a tenth to a repeated menu's time, so the bars found are kept per window. A kept bar at the
// folder answers at once; otherwise the window is searched again, since a split view or a tab
// opened since may have brought a bar of its own. So a kept bar never changes an answer.
//
// Main thread only.
class ShownFolders {
  public:
    bool isShown(QWidget* window, const QUrl& folder);

  private:
    struct Window {
        QPointer<QWidget> window;
        std::vector<QPointer<KUrlNavigator>> bars;
    };

    Window& keptFor(QWidget* window);

    std::vector<Window> windows_;
};

}  // namespace KorvaneFinderSync
