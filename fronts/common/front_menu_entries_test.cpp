// SPDX-License-Identifier: MIT
#include "fronts/common/front_menu_entries.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace KorvaneFinderSync {
namespace {

// Makes a clickable item. Without an icon no image is set at all, which is the case that has to
// come out as an empty icon in the entry.
std::shared_ptr<PlatformMenuItem> action(const std::string& title, std::int64_t tag,
                                         std::string icon = "") {
    auto item = PlatformMenuItem::make(title, true, "");
    item->setTag(tag);
    if (!icon.empty())
        item->setImage(std::make_shared<PlatformImage>(PlatformImage{icon, false, 16, 16}));
    return item;
}

// Makes an item that only opens a submenu; its children keep the order given, which decides their
// positions.
std::shared_ptr<PlatformMenuItem> parent(const std::string& title,
                                         std::vector<std::shared_ptr<PlatformMenuItem>> children) {
    auto submenu = PlatformMenu::make();
    for (auto& child : children)
        submenu->addItem(child);
    auto item = PlatformMenuItem::make(title, false, "");
    item->setSubmenu(submenu);
    return item;
}

TEST(FrontMenuEntry, KeepsTheTreeDropsSeparatorsAndNamesEntriesByTag) {
    auto menu = PlatformMenu::make();
    menu->addItem(action("拷贝路径", 1));
    menu->addItem(action("拷贝文件名", 2));
    menu->addItem(PlatformMenuItem::separator());
    menu->addItem(parent("在此打开", {action("终端", 3, "org.gnome.Terminal")}));
    menu->addItem(parent("新建文件", {action("文本文件", 4), action("Markdown", 5)}));
    menu->addItem(PlatformMenuItem::separator());
    menu->addItem(action("直接删除", 6));

    const auto entries = frontMenuEntries(*menu, "P");
    // The separator is the third item, so the two submenus are numbered 4 and 5 and not 3 and 4.
    // The second separator takes place 6, which does not show, as the last entry is named by its
    // tag.
    const std::vector<FrontMenuEntry> expected = {
        {"P::tag-1", "拷贝路径", "", 1, false, {}},
        {"P::tag-2", "拷贝文件名", "", 2, false, {}},
        {"P::submenu-4",
         "在此打开",
         "",
         std::nullopt,
         true,
         {{"P::tag-3", "终端", "org.gnome.Terminal", 3, false, {}}}},
        {"P::submenu-5",
         "新建文件",
         "",
         std::nullopt,
         true,
         {{"P::tag-4", "文本文件", "", 4, false, {}}, {"P::tag-5", "Markdown", "", 5, false, {}}}},
        {"P::tag-6", "直接删除", "", 6, false, {}},
    };
    EXPECT_EQ(entries, expected);
}

// Both b and d are the first child of their parent. The parent's position makes them submenu-1-1
// and submenu-2-1; by their own index alone both would be submenu-1, the name a has already.
TEST(FrontMenuEntry, NamesStayUniqueAcrossNestedSubmenus) {
    auto menu = PlatformMenu::make();
    menu->addItem(parent("a", {parent("b", {action("x", 1)}), action("y", 2)}));
    menu->addItem(parent("c", {parent("d", {action("z", 3)})}));
    std::vector<std::string> names;
    // A lambda cannot name itself, so it is passed in as `self`; the return type is written out
    // because the recursive call comes before it could be deduced.
    auto collect = [&](const auto& self, const std::vector<FrontMenuEntry>& list) -> void {
        for (const auto& e : list) {
            names.push_back(e.name);
            self(self, e.children);
        }
    };
    collect(collect, frontMenuEntries(*menu, "P"));
    // adjacent_find sees only neighbours, so the names are sorted to bring equal ones together.
    // The seven are a, b, x, y, c, d and z.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    EXPECT_EQ(names.size(), 7u);
}

}  // namespace
}  // namespace KorvaneFinderSync
