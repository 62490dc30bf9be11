// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "fronts/common/file_manager_front.h"

class QAction;
class QObject;
class QWidget;

namespace KorvaneFinderSync {

// The actions and submenus that answer Dolphin's menu requests.
//
// Dolphin parents a plugin's actions to its main window, which lives as long as the window, and
// asks again on every right-click, mostly for a menu with the same entries as the last; making
// the QActions and QMenus costs more than all the rest of a menu. So the last menu's objects are
// handed out again when the next menu has the same entries below the same window, and freed
// otherwise: left behind, they would pile up below the window and slow every later search of its
// children. A kept action's click acts on the menu it was handed out for last, the newest: the
// menu it was shown in before has closed by the time Dolphin asks for another.
//
// Main thread only.
class KeptMenuActions {
  public:
    using Click = std::function<void(const ServedMenu& menu, std::int64_t tag)>;

    explicit KeptMenuActions(Click click);

    // The actions for `menu`, children of `parent`. Dolphin owns none of them.
    QList<QAction*> actionsFor(std::shared_ptr<const ServedMenu> menu, QWidget* parent);

  private:
    // The menu a kept action's click acts on.
    struct Current {
        std::shared_ptr<const ServedMenu> menu;
    };

    bool canKeep(const ServedMenu& menu, const QWidget* parent) const;
    void freeAll();
    void forgetAccessibleItems() const;
    QAction* make(const FrontMenuEntry& entry, QWidget* parent);
    QAction* separator(QWidget* parent);

    Click click_;
    std::shared_ptr<Current> current_ = std::make_shared<Current>();
    QPointer<QWidget> parent_;
    QList<QAction*> actions_;
    // Everything made for the kept actions, submenus and their entries included: one of them gone
    // (its window closed) means they cannot be handed out again.
    std::vector<QPointer<QObject>> made_;
};

}  // namespace KorvaneFinderSync
