// SPDX-License-Identifier: MIT
#include "fronts/dolphin/shown_folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <KUrlNavigator>
#include <QApplication>
#include <QUrl>
#include <QWidget>

namespace KorvaneFinderSync {
namespace {

class ShownFoldersTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "shown_folders_test";
        static char* argv[] = {name, nullptr};
        // Left for the process: a QApplication destroyed among other statics at exit may outlive
        // what it needs.
        new QApplication(argc, argv);
    }

    static QUrl folder(const char* path) { return QUrl::fromLocalFile(QString::fromUtf8(path)); }
};

// A Dolphin window's location bars come and go with split views and tabs, and move from folder
// to folder: what is kept of them must never change an answer.
TEST_F(ShownFoldersTest, AnswersAsASearchOfTheWindowWouldWhileItsBarsComeGoAndMove) {
    QWidget window;
    auto* first = new KUrlNavigator(new QWidget(&window));
    first->setLocationUrl(folder("/srv/a"));
    ShownFolders shown;
    EXPECT_TRUE(shown.isShown(&window, folder("/srv/a")));
    EXPECT_TRUE(shown.isShown(&window, folder("/srv/a/")));
    EXPECT_FALSE(shown.isShown(&window, folder("/srv/b")));

    // A split view brings a second bar, deeper down, after the first was kept.
    auto* pane = new QWidget(&window);
    auto* second = new KUrlNavigator(new QWidget(pane));
    second->setLocationUrl(folder("/srv/b"));
    EXPECT_TRUE(shown.isShown(&window, folder("/srv/b")));
    EXPECT_TRUE(shown.isShown(&window, folder("/srv/a")));

    first->setLocationUrl(folder("/srv/c"));
    EXPECT_FALSE(shown.isShown(&window, folder("/srv/a")));
    EXPECT_TRUE(shown.isShown(&window, folder("/srv/c")));

    // The split view closed: its bar is gone with it.
    delete pane;
    EXPECT_FALSE(shown.isShown(&window, folder("/srv/b")));
    EXPECT_TRUE(shown.isShown(&window, folder("/srv/c")));

    // Another window does not show what this one shows.
    QWidget other;
    EXPECT_FALSE(shown.isShown(&other, folder("/srv/c")));
    EXPECT_FALSE(shown.isShown(nullptr, folder("/srv/c")));
    EXPECT_TRUE(shown.isShown(&window, folder("/srv/c")));
}

}  // namespace
}  // namespace KorvaneFinderSync
