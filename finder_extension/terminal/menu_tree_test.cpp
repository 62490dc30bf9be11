// SPDX-License-Identifier: MIT
#include "finder_extension/terminal/menu_tree.h"

#include <gtest/gtest.h>

namespace KorvaneFinderSync {
namespace {

// Builds a small menu by hand and checks its printed text and the three lookups against it. The
// sample holds a repeated title, a title with a slash, separators and a submenu, so that each
// lookup has a case where it could pick the wrong entry.
std::shared_ptr<PlatformMenuItem> entry(const std::string& title, std::int64_t tag) {
    auto item = PlatformMenuItem::make(title, true, "");
    item->setTag(tag);
    return item;
}

std::shared_ptr<PlatformMenu> sampleMenu() {
    auto menu = PlatformMenu::make();
    menu->addItem(entry("拷贝路径", 1));
    menu->addItem(PlatformMenuItem::separator());
    auto submenu = PlatformMenu::make();
    submenu->addItem(entry("文本文件", 2));
    submenu->addItem(entry("a/b", 3));  // a configured name may hold a slash
    auto parent = PlatformMenuItem::make("新建文件", false, "");
    parent->setSubmenu(submenu);
    menu->addItem(parent);
    menu->addItem(PlatformMenuItem::separator());
    // Same title as tag 2 inside the submenu: a search by title must stop at 2, while the path
    // "文本文件" must reach 4.
    menu->addItem(entry("文本文件", 4));
    return menu;
}

TEST(MenuTreeTest, PrintsOneEntryALineWithSubmenusIndented) {
    EXPECT_EQ(MenuTree::print(*sampleMenu()),
              "[1] 拷贝路径\n"
              "---\n"
              "新建文件\n"
              "  [2] 文本文件\n"
              "  [3] a/b\n"
              "---\n"
              "[4] 文本文件\n");
    // An empty menu prints as empty text, without a stray newline.
    EXPECT_EQ(MenuTree::print(*PlatformMenu::make()), "");
}

TEST(MenuTreeTest, FindsEntriesByTagTitleOrPath) {
    const auto menu = sampleMenu();
    EXPECT_EQ(MenuTree::findByTag(*menu, 3)->title, "a/b");
    EXPECT_EQ(MenuTree::findByTag(*menu, 0), nullptr);
    // The first in printed order wins.
    EXPECT_EQ(MenuTree::findByTitle(*menu, "文本文件")->tag, 2);
    EXPECT_EQ(MenuTree::findByPath(*menu, "新建文件/a/b")->tag, 3);
    EXPECT_EQ(MenuTree::findByPath(*menu, "文本文件")->tag, 4);
    // A submenu parent is not an entry to click.
    EXPECT_EQ(MenuTree::findByTitle(*menu, "新建文件"), nullptr);
    // "拷贝路径" exists at the top level but not under this parent, so a match on the last title alone
    // would fail here.
    EXPECT_EQ(MenuTree::findByPath(*menu, "新建文件/拷贝路径"), nullptr);
}

}  // namespace
}  // namespace KorvaneFinderSync
