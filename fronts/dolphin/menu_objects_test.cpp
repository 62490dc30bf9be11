// SPDX-License-Identifier: MIT
// The built plugin, loaded as KIO loads it and asked for menus as Dolphin asks: with its main
// window as the parent of what the plugin makes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <KAbstractFileItemActionPlugin>
#include <KFileItem>
#include <KFileItemListProperties>
#include <KPluginFactory>
#include <KUrlNavigator>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPluginLoader>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "linux/testing/private_session_bus.h"

namespace {

class DolphinMenuObjectsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("LC_ALL", "C.UTF-8", 1);
        ::unsetenv("LANGUAGE");
        auto& bus = KorvaneLinux::Testing::PrivateSessionBus::shared();
        ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
        static int argc = 1;
        static char name[] = "menu_objects_test";
        static char* argv[] = {name, nullptr};
        application = new QApplication(argc, argv);
    }

    void SetUp() override {
        home = std::filesystem::temp_directory_path() / "korvane-dolphin-test-XXXXXX";
        std::string text = home.string();
        ASSERT_NE(::mkdtemp(text.data()), nullptr);
        home = text;
        ::setenv("KORVANE_HOME", (home / "home").c_str(), 1);
        std::filesystem::create_directories(home / "folder");
        QPluginLoader loader(QString::fromUtf8(KV_FRONT_MODULE));
        auto* factory = qobject_cast<KPluginFactory*>(loader.instance());
        ASSERT_NE(factory, nullptr) << loader.errorString().toStdString();
        plugin.reset(factory->create<KAbstractFileItemActionPlugin>(nullptr, {}));
        ASSERT_NE(plugin, nullptr);
    }

    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }

    QList<QAction*> askForAFile(QWidget& window, const char* name) {
        KFileItemList items;
        items.append(KFileItem(
            QUrl::fromLocalFile(QString::fromStdString((home / "folder" / name).string())),
            QStringLiteral("text/plain"), S_IFREG));
        return ask(window, items);
    }

    QUrl folder() const {
        return QUrl::fromLocalFile(QString::fromStdString((home / "folder").string()));
    }

    // A window whose location bar shows the folder, as Dolphin's main window.
    void showTheFolder(QWidget& window) const {
        (new KUrlNavigator(&window))->setLocationUrl(folder());
    }

    // As Dolphin asks for the menu of the folder a window shows: that folder as the one item.
    QList<QAction*> askForTheBackground(QWidget& window) {
        KFileItemList items;
        items.append(KFileItem(folder(), QStringLiteral("inode/directory"), S_IFDIR));
        return ask(window, items);
    }

    // Added to a menu and the menu closed, as KIO and Dolphin do with a plugin's actions.
    QList<QAction*> ask(QWidget& window, const KFileItemList& items) {
        const QList<QAction*> actions = plugin->actions(KFileItemListProperties(items), &window);
        {
            QMenu shown;
            shown.addActions(actions);
        }
        QCoreApplication::processEvents();
        return actions;
    }

    // The Copy Path entry, by its title in the C locale the suite runs in.
    static QAction* copyPathAction(const QList<QAction*>& actions) {
        for (QAction* action : actions) {
            if (action->text() == QStringLiteral("拷贝路径"))
                return action;
        }
        ADD_FAILURE() << "no Copy Path entry";
        return nullptr;
    }

    static QApplication* application;
    std::filesystem::path home;
    std::unique_ptr<KAbstractFileItemActionPlugin> plugin;
};

QApplication* DolphinMenuObjectsTest::application = nullptr;

// Dolphin's main window outlives every menu, and asks again on every right-click: what a menu is
// made of is handed out again while the menu stays the same, and must not pile up below the
// window when it changes.
TEST_F(DolphinMenuObjectsTest, TheSameMenuIsHandedOutAgainAndAChangedOneFreesIt) {
    QWidget window;
    showTheFolder(window);
    const QList<QAction*> first = askForAFile(window, "a.txt");
    ASSERT_FALSE(first.isEmpty());
    std::vector<QPointer<QObject>> firstObjects;
    for (QAction* action : first) {
        firstObjects.emplace_back(action);
        if (action->menu())
            firstObjects.emplace_back(action->menu());
    }
    const auto childrenAfterOneMenu = window.findChildren<QObject*>().size();

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(askForAFile(window, "a.txt"), first);
    EXPECT_EQ(window.findChildren<QObject*>().size(), childrenAfterOneMenu);

    for (int i = 0; i < 3; ++i) {
        const QList<QAction*> background = askForTheBackground(window);
        ASSERT_FALSE(background.isEmpty());
        EXPECT_NE(background, first);
        EXPECT_FALSE(askForAFile(window, "a.txt").isEmpty());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    for (const auto& object : firstObjects)
        EXPECT_TRUE(object.isNull());
    EXPECT_EQ(window.findChildren<QObject*>().size(), childrenAfterOneMenu);
}

// Dolphin puts every plugin's actions in one run after its own: ours are a section of their own,
// a separator at each end and none between.
TEST_F(DolphinMenuObjectsTest, TheEntriesAreASectionOfTheirOwn) {
    QWidget window;
    const QList<QAction*> actions = askForAFile(window, "a.txt");
    ASSERT_GE(actions.size(), 3);
    EXPECT_TRUE(actions.first()->isSeparator());
    EXPECT_TRUE(actions.last()->isSeparator());
    EXPECT_EQ(std::count_if(actions.begin(), actions.end(),
                            [](const QAction* action) { return action->isSeparator(); }),
              2);
}

// Another file's menu has the same entries, so its actions are the ones handed out before: a click
// must act on the newest selection, not on the one they were made for.
TEST_F(DolphinMenuObjectsTest, AKeptActionActsOnTheSelectionItWasHandedOutForLast) {
    QWidget window;
    const QList<QAction*> forA = askForAFile(window, "a.txt");
    const QList<QAction*> forB = askForAFile(window, "b.txt");
    ASSERT_EQ(forB, forA);
    QGuiApplication::clipboard()->clear();
    QAction* copyPath = copyPathAction(forB);
    ASSERT_NE(copyPath, nullptr);
    copyPath->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              (home / "folder" / "b.txt").string());
}

// Qt describes an action to screen readers as an item of the first menu that showed it; an action
// handed out again must be an item of the menu that shows it now, not of a closed one.
TEST_F(DolphinMenuObjectsTest, AKeptActionIsAnItemOfTheMenuThatShowsItNow) {
    QWidget window;
    const auto parentOfFirstItem = [](QMenu& menu) -> QObject* {
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(&menu)->child(0);
        return item && item->isValid() && item->parent() ? item->parent()->object() : nullptr;
    };
    QList<QAction*> first;
    {
        auto shown = std::make_unique<QMenu>();
        first = askForAFile(window, "a.txt");
        shown->addActions(first);
        EXPECT_EQ(parentOfFirstItem(*shown), shown.get());
    }
    QMenu shownNext;
    const QList<QAction*> next = askForAFile(window, "a.txt");
    ASSERT_EQ(next, first);
    shownNext.addActions(next);
    EXPECT_EQ(parentOfFirstItem(shownNext), &shownNext);
}

}  // namespace
