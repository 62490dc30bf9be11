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
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPluginLoader>
#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <vector>

#include "linux/testing/private_session_bus.h"

namespace {

class DolphinMenuObjectsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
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

    QList<QAction*> askForAFile(QWidget& window) {
        KFileItemList items;
        items.append(KFileItem(
            QUrl::fromLocalFile(QString::fromStdString((home / "folder" / "a.txt").string())),
            QStringLiteral("text/plain"), S_IFREG));
        const QList<QAction*> actions = plugin->actions(KFileItemListProperties(items), &window);
        QCoreApplication::processEvents();
        return actions;
    }

    static QApplication* application;
    std::filesystem::path home;
    std::unique_ptr<KAbstractFileItemActionPlugin> plugin;
};

QApplication* DolphinMenuObjectsTest::application = nullptr;

// Dolphin's main window outlives every menu: what a menu was made of must not pile up below it.
TEST_F(DolphinMenuObjectsTest, AMenuFreesWhatTheMenuBeforeItWasMadeOf) {
    QWidget window;
    const QList<QAction*> first = askForAFile(window);
    ASSERT_FALSE(first.isEmpty());
    std::vector<QPointer<QObject>> firstObjects;
    for (QAction* action : first) {
        firstObjects.emplace_back(action);
        if (action->menu())
            firstObjects.emplace_back(action->menu());
    }
    const auto childrenAfterOneMenu = window.findChildren<QObject*>().size();

    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(askForAFile(window).isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    for (const auto& object : firstObjects)
        EXPECT_TRUE(object.isNull());
    EXPECT_EQ(window.findChildren<QObject*>().size(), childrenAfterOneMenu);
}

}  // namespace
