// SPDX-License-Identifier: MIT
#include "fronts/dolphin/korvane_file_item_action.h"

#include <KFileItem>
#include <KPluginFactory>
#include <QAction>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "fronts/common/file_manager_front.h"
#include "fronts/common/front_request.h"
#include "fronts/common/front_start.h"
#include "fronts/dolphin/kept_menu_actions.h"
#include "fronts/dolphin/qt_services.h"
#include "fronts/dolphin/shown_folders.h"
#include "linux/parent_window.h"

K_PLUGIN_CLASS_WITH_JSON(KorvaneFileItemAction, "korvane-finder-sync.json")

namespace KorvaneFinderSync {
namespace {

const char moduleAnchor = 0;

// A Dolphin window. Dolphin sees a changed ".hidden" list by itself; whether hidden files show is
// a setting of its view, which only the window's own Show Hidden Files action changes (and
// stores as the user chose to: per folder or for all).
class DolphinWindow final : public FileManagerWindow {
  public:
    explicit DolphinWindow(QWidget* window) : window_(window) {}

    bool showHiddenItems() override {
        QAction* action = windowAction(QStringLiteral("show_hidden_files"));
        if (!action || !action->isCheckable())
            return false;
        if (!action->isChecked())
            action->trigger();
        return true;
    }
    bool showsHiddenItems() override {
        const QAction* action = windowAction(QStringLiteral("show_hidden_files"));
        return action && action->isCheckable() && action->isChecked();
    }
    void reloadWhenHiddenListsChange(const std::vector<std::string>&) override {}
    // Named on X11 only, where the window's id is its X11 id; on Wayland Qt offers no export of
    // a toplevel for another program, so the host's dialog is centred there.
    std::string parentWindow() override {
        if (!window_ || QGuiApplication::platformName() != QLatin1String("xcb"))
            return {};
        const auto parent =
            KorvaneLinux::ParentWindow::x11(static_cast<unsigned long>(window_->winId()));
        return parent ? parent->text() : std::string();
    }

  private:
    // The window's action of that name: KDE's windows hand their actions to the window itself,
    // for their shortcuts, and they belong to objects below it.
    QAction* windowAction(const QString& name) const {
        if (!window_)
            return nullptr;
        const auto matches = [&name](const QAction* action) {
            return action->objectName() == name;
        };
        const QList<QAction*> own = window_->actions();
        for (QAction* action : own) {
            if (matches(action))
                return action;
        }
        const auto below = window_->findChildren<QAction*>();
        for (QAction* action : below) {
            if (matches(action))
                return action;
        }
        return nullptr;
    }

    QPointer<QWidget> window_;
};

FileManagerFront* theFront() {
    static FileManagerFront* const front = startFileManagerFront(
        qtServices(), moduleLocaleDirectory(&moduleAnchor, KV_MODULE_LOCALEDIR_RELATIVE), nullptr);
    return front;
}

KeptMenuActions& keptActions() {
    static KeptMenuActions* const kept = new KeptMenuActions(
        [](const ServedMenu& menu, std::int64_t tag) { theFront()->click(menu, tag); });
    return *kept;
}

// KIO hands the background menu the shown folder as its one item, exactly as it hands over a
// folder that was right-clicked; what tells them apart is that only the shown folder is in the
// window's location bar (a folder cannot show itself, but split view can show it in the other
// pane, whose background it then is).
bool isShownFolder(QWidget* window, const QUrl& url) {
    static ShownFolders* const shown = new ShownFolders;
    return shown->isShown(window, url);
}

std::optional<FrontRequest> requestFor(const KFileItemListProperties& properties, QWidget* window,
                                       const std::vector<std::string>& directoryPaths) {
    const KFileItemList items = properties.items();
    if (items.isEmpty())
        return std::nullopt;
    if (items.size() == 1 && items.first().isDir() && isShownFolder(window, items.first().url())) {
        FrontRequestBuilder builder(containerMenuKind, directoryPaths);
        const QByteArray path = items.first().localPath().toUtf8();
        if (!builder.setFolder(path.isEmpty() ? nullptr : path.constData()))
            return std::nullopt;
        return std::move(builder).finish();
    }
    FrontRequestBuilder builder(itemsMenuKind, directoryPaths);
    for (const KFileItem& item : items) {
        const QByteArray path = item.localPath().toUtf8();
        if (!builder.addItem(path.isEmpty() ? nullptr : path.constData(), item.isDir()))
            return std::nullopt;
    }
    return std::move(builder).finish();
}

}  // namespace
}  // namespace KorvaneFinderSync

KorvaneFileItemAction::KorvaneFileItemAction(QObject* parent, const QVariantList&)
    : KAbstractFileItemActionPlugin(parent) {}

QList<QAction*> KorvaneFileItemAction::actions(const KFileItemListProperties& fileItemInfos,
                                               QWidget* parentWidget) {
    using namespace KorvaneFinderSync;
    FileManagerFront* front = theFront();
    if (!front)
        return {};
    auto request = requestFor(fileItemInfos, parentWidget, front->directoryPaths());
    if (!request)
        return {};
    request->window =
        std::make_shared<DolphinWindow>(parentWidget ? parentWidget->window() : nullptr);
    const auto menu = front->menu(*request);
    if (!menu)
        return {};
    return keptActions().actionsFor(menu, parentWidget);
}

#include "korvane_file_item_action.moc"
