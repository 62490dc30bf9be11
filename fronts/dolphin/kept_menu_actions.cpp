// SPDX-License-Identifier: MIT
#include "fronts/dolphin/kept_menu_actions.h"

#include <QAccessible>
#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QWidget>
#include <utility>

#include "fronts/dolphin/menu_text.h"

namespace KorvaneFinderSync {

KeptMenuActions::KeptMenuActions(Click click) : click_(std::move(click)) {}

QList<QAction*> KeptMenuActions::actionsFor(std::shared_ptr<const ServedMenu> menu,
                                            QWidget* parent) {
    if (!canKeep(*menu, parent)) {
        freeAll();
        // Actions handed out before keep acting on their own menu, should a click still come.
        current_ = std::make_shared<Current>();
        parent_ = parent;
        // A section of our own between Dolphin's entries and other plugins': QMenu shows no
        // separator at an end of the menu, nor two in a row.
        actions_.append(separator(parent));
        for (const auto& entry : menu->entries)
            actions_.append(make(entry, parent));
        actions_.append(separator(parent));
    } else {
        forgetAccessibleItems();
    }
    current_->menu = std::move(menu);
    return actions_;
}

// Qt describes a menu's action to assistive technologies once, as an item of the first menu that
// showed it, and keeps that description: a kept action would stay an item of a closed menu, which
// screen readers then neither find nor announce. Forgotten, it is described anew as an item of the
// menu that shows it next. The entries of a submenu belong to the kept submenu itself, so only the
// top-level actions are forgotten. Without assistive technologies nothing described them, and
// the look-up finds nothing.
void KeptMenuActions::forgetAccessibleItems() const {
    for (QAction* action : actions_) {
        if (QAccessibleInterface* item = QAccessible::queryAccessibleInterface(action))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(item));
    }
}

bool KeptMenuActions::canKeep(const ServedMenu& menu, const QWidget* parent) const {
    if (!current_->menu || parent_ != parent || current_->menu->entries != menu.entries)
        return false;
    for (const auto& object : made_) {
        if (!object)
            return false;
    }
    return true;
}

// Later, not now: a menu that still shows the actions may be on the way out.
void KeptMenuActions::freeAll() {
    for (const auto& object : made_) {
        if (object)
            object->deleteLater();
    }
    made_.clear();
    actions_.clear();
}

QAction* KeptMenuActions::separator(QWidget* parent) {
    auto* action = new QAction(parent);
    action->setSeparator(true);
    made_.emplace_back(action);
    return action;
}

QAction* KeptMenuActions::make(const FrontMenuEntry& entry, QWidget* parent) {
    auto* action = new QAction(menuText(entry.label), parent);
    made_.emplace_back(action);
    if (!entry.icon.empty())
        action->setIcon(QIcon::fromTheme(QString::fromStdString(entry.icon)));
    if (entry.isSubmenu) {
        auto* submenu = new QMenu(parent);
        made_.emplace_back(submenu);
        for (const auto& child : entry.children)
            submenu->addAction(make(child, submenu));
        action->setMenu(submenu);
    } else if (entry.tag) {
        QObject::connect(action, &QAction::triggered, action,
                         [click = click_, current = current_, tag = *entry.tag] {
                             if (current->menu)
                                 click(*current->menu, tag);
                         });
    }
    return action;
}

}  // namespace KorvaneFinderSync
