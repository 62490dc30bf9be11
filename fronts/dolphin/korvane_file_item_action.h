// SPDX-License-Identifier: MIT
#pragma once

#include <KAbstractFileItemActionPlugin>
#include <KFileItemListProperties>
#include <QList>
#include <QVariantList>

class QAction;
class QWidget;

// The Dolphin front: KIO asks the plugin for the actions of the items a menu is about, and the
// plugin answers with the extension's menu as actions and submenus.
class KorvaneFileItemAction : public KAbstractFileItemActionPlugin {
    Q_OBJECT

  public:
    KorvaneFileItemAction(QObject* parent, const QVariantList& args);

    QList<QAction*> actions(const KFileItemListProperties& fileItemInfos,
                            QWidget* parentWidget) override;
};
