// SPDX-License-Identifier: MIT
// Rendering a plan into a menu tree and its tag registry.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "finder_extension/src/testing/extension_test_support.h"

namespace KorvaneFinderSync {
namespace {

using FinderMenuKit::FinderClickPayload;
using FinderMenuKit::FinderMenuItemSpec;
using FinderMenuKit::FinderMenuSpec;
using Title = FinderMenuItemSpec::Title;
using Action = FinderClickPayload::Action;

// Feeds hand-made plans to buildMenu and checks the resulting tree together with the registry from
// builtMenuSnapshot. Small builders make the plan entries, and rows flattens one menu level so
// that IsRow can compare title, tag and two flags. The fixture starts a delegate before each test.
// Tests about icons also put applications into its store, since icons are found through the store
// and not through the plan.
FinderMenuItemSpec item(FinderMenuItemSpec::Command command, const std::string& key) {
    return FinderMenuItemSpec(std::move(command), Title::text(key), false);
}
// The plan carries the application's id and name but no path, so an icon appears only if the store
// holds an application with that id.
FinderMenuItemSpec openWith(const FinderMenuKit::ExternalApp& app) {
    return item(FinderMenuItemSpec::Send{Action::openWithApp, app.id}, app.name);
}
const FinderMenuItemSpec kDelete = item(FinderMenuItemSpec::Send{Action::del, {}}, "直接删除…");
const FinderMenuItemSpec kLaunch = item(FinderMenuItemSpec::LaunchHost{}, "启动Korvane");

struct Row {
    std::string title;
    std::int64_t tag;
    bool isSeparator;
    bool hasSubmenu;
};

// Does not descend: a submenu shows up as a flag, and its own entries are checked by a second call
// on that submenu.
std::vector<Row> rows(const PlatformMenu& menu) {
    std::vector<Row> result;
    for (const auto& entry : menu.items)
        result.push_back({entry->title, entry->tag, entry->isSeparator, entry->submenu != nullptr});
    return result;
}

MATCHER_P4(IsRow, title, tag, isSeparator, hasSubmenu, "") {
    return arg.title == title && arg.tag == tag && arg.isSeparator == isSeparator &&
           arg.hasSubmenu == hasSubmenu;
}

class MenuRenderingTest : public ::testing::Test, public Testing::ExtensionFixture {
  protected:
    void SetUp() override { start(); }

    // Replaces the whole configuration in the store, so applications from an earlier call are
    // gone.
    void useApps(std::vector<FinderMenuKit::ExternalApp> apps) {
        auto config = Testing::everythingEnabled();
        config.apps = std::move(apps);
        delegate->store().replace(config);
    }
};

// Six rows but four tags: 1, 2, separator, 3, inserted separator, 4. Both separators keep 0 and
// use up no number.
TEST_F(MenuRenderingTest, TagsRunFromOneAcrossSeparatorsAndTrailingItems) {
    FinderMenuSpec spec;
    spec.items = {item(FinderMenuItemSpec::CopyPaths{}, "拷贝路径"),
                  item(FinderMenuItemSpec::CopyFileNames{}, "拷贝文件名"),
                  FinderMenuItemSpec::separator(),
                  FinderMenuItemSpec(FinderMenuItemSpec::Send{Action::setHidden, {}},
                                     Title::name("隐藏「%@」", "a.txt"), false)};
    spec.trailing = {kDelete};
    const auto menu = delegate->buildMenu(spec, true);

    using ::testing::ElementsAre;
    EXPECT_THAT(
        rows(*menu),
        ElementsAre(IsRow("拷贝路径", 1, false, false), IsRow("拷贝文件名", 2, false, false),
                    IsRow("", 0, true, false), IsRow("隐藏「a.txt」", 3, false, false),
                    IsRow("", 0, true, false), IsRow("直接删除…", 4, false, false)));
    EXPECT_FALSE(menu->autoenablesItems);
    const auto built = delegate->builtMenuSnapshot();
    EXPECT_TRUE(built.isTruncated);
    ASSERT_EQ(built.items.size(), 4u);
    // Tag 3 and index 3 agree because of this plan's shape: indexes start at 0 and count the
    // separator, tags start at 1 and skip it.
    EXPECT_EQ(built.items.at(3), spec.items[3]);
    EXPECT_EQ(built.items.at(4), kDelete);
}

TEST_F(MenuRenderingTest, AMenuOfOnlyTrailingItemsHasNoSeparator) {
    FinderMenuSpec spec;
    spec.trailing = {kLaunch};
    EXPECT_THAT(rows(*delegate->buildMenu(spec, false)),
                ::testing::ElementsAre(IsRow("启动Korvane", 1, false, false)));
}

// Numbering follows the submenus' contents: 1 and 2 under the first parent, 3 under the second, 4
// under the third, then 5 for the trailing item.
TEST_F(MenuRenderingTest, SubmenuEntriesAreTaggedInMenuOrderAndTheirParentsAreNot) {
    const auto term = Testing::app("Term", "/Applications/Term.app");
    const auto edit = Testing::app("Edit", "/Applications/Edit.app");
    useApps({term, edit});
    FinderMenuSpec spec;
    spec.openWith = {openWith(term), openWith(edit)};
    spec.newFile = {
        item(FinderMenuItemSpec::Send{Action::newFile, FinderMenuKit::UUID::random()}, "文本文件")};
    // An empty configured name gives an entry with an empty title that is still tagged.
    spec.directories = {
        item(FinderMenuItemSpec::Send{Action::openDirectory, FinderMenuKit::UUID::random()}, "")};
    spec.trailing = {kLaunch};
    const auto menu = delegate->buildMenu(spec, false);

    using ::testing::ElementsAre;
    ASSERT_THAT(rows(*menu),
                ElementsAre(IsRow("在此打开", 0, false, true), IsRow("新建文件", 0, false, true),
                            IsRow("常用目录", 0, false, true), IsRow("", 0, true, false),
                            IsRow("启动Korvane", 5, false, false)));
    EXPECT_FALSE(menu->items[0]->hasAction);
    EXPECT_THAT(rows(*menu->items[0]->submenu),
                ElementsAre(IsRow("Term", 1, false, false), IsRow("Edit", 2, false, false)));
    EXPECT_FALSE(menu->items[0]->submenu->autoenablesItems);
    EXPECT_THAT(rows(*menu->items[1]->submenu), ElementsAre(IsRow("文本文件", 3, false, false)));
    EXPECT_THAT(rows(*menu->items[2]->submenu), ElementsAre(IsRow("", 4, false, false)));
    EXPECT_EQ(delegate->builtMenuSnapshot().items.size(), 5u);
}

TEST_F(MenuRenderingTest, TitlesAreTranslatedThenFormatted) {
    sim.localization->translate("隐藏%lld 个项目", "Hide %lld items");
    // A translation may place its argument by position; %2$@ asks for a second argument that the
    // plan does not have and stays as written.
    sim.localization->translate("取消隐藏「%@」", "Show “%1$@” again (%2$@)");
    sim.localization->translate("常用目录", "Places");
    sim.localization->translate("100%", "never shown");
    FinderMenuSpec spec;
    spec.items = {
        FinderMenuItemSpec(FinderMenuItemSpec::Send{Action::setHidden, {}},
                           Title::count("隐藏%lld 个项目", 3), false),
        FinderMenuItemSpec(FinderMenuItemSpec::Send{Action::unhide, {}},
                           Title::name("取消隐藏「%@」", "n.txt"), false),
        FinderMenuItemSpec(FinderMenuItemSpec::Send{Action::setHidden, {}},
                           Title::name("隐藏「%@」", "50%@off"), false),
    };
    // A configured name is a text title: shown as it is, never formatted.
    spec.directories = {item(FinderMenuItemSpec::Send{Action::openDirectory, {}}, "%@ 100%%")};
    const auto menu = delegate->buildMenu(spec, false);
    EXPECT_EQ(menu->items[0]->title, "Hide 3 items");
    EXPECT_EQ(menu->items[1]->title, "Show “n.txt” again (%2$@)");
    // The %@ inside the file name is inserted text and is not expanded again.
    EXPECT_EQ(menu->items[2]->title, "隐藏「50%@off」");
    // The title of a submenu parent is looked up in the translations as well.
    EXPECT_EQ(menu->items[3]->title, "Places");
    // A text title has no format arguments, so formatting is skipped and even %% stays doubled.
    EXPECT_EQ(menu->items[3]->submenu->items[0]->title, "%@ 100%%");
}

TEST_F(MenuRenderingTest, ATitleQuotingANameThatIsNotUTF8ShowsItReplacedAndStillActsOnIt) {
    const std::string name = "caf\xe9\xff.txt";
    FinderMenuSpec spec;
    spec.items = {FinderMenuItemSpec(FinderMenuItemSpec::Send{Action::setHidden, {}},
                                     Title::name("隐藏「%@」", name), false)};
    const auto menu = delegate->buildMenu(spec, false);
    // 0xE9 needs continuation bytes that 0xFF cannot be, and 0xFF never occurs in UTF-8, so each
    // of the two bytes becomes one U+FFFD.
    EXPECT_EQ(menu->items[0]->title, "隐藏「caf\uFFFD\uFFFD.txt」");
    EXPECT_EQ(delegate->builtMenuSnapshot().items.at(1).title.formatArguments(),
              Title::name("隐藏「%@」", name).formatArguments())
        << "the registry keeps the plan as it was made";
}

TEST_F(MenuRenderingTest, ApplicationIconsAreFetchedOncePerPathAndKept) {
    const auto a = Testing::app("A", "/Applications/Shared.app");
    const auto b = Testing::app("B", "/Applications/Shared.app");
    const auto gone = Testing::app("Gone", "/Applications/Gone.app");
    // The third application is left out of the store but stays in the plan, which leaves its entry
    // without an icon.
    useApps({a, b});
    FinderMenuSpec spec;
    spec.openWith = {openWith(a), openWith(b), openWith(gone)};
    auto menu = delegate->buildMenu(spec, false);

    // Refers into the first menu, so it must not be used once menu is assigned again below.
    const auto& entries = menu->items[0]->submenu->items;
    ASSERT_NE(entries[0]->image, nullptr);
    // The same image object, not merely an equal one: both applications have one path, and the
    // path is the cache key.
    EXPECT_EQ(entries[0]->image, entries[1]->image);
    EXPECT_EQ(entries[0]->image->width, 16);
    EXPECT_EQ(entries[0]->image->height, 16);
    EXPECT_FALSE(entries[0]->image->isTemplate);
    EXPECT_EQ(entries[2]->image, nullptr) << "an application no longer configured has no icon";
    EXPECT_EQ(sim.workspace->iconFetchCount("/Applications/Shared.app"), 1u);

    // Removed from the configuration and added back: the cached icon is served again.
    const auto icon = entries[0]->image;
    useApps({});
    // No application matches now, so this build neither attaches nor fetches an icon, and the
    // cache keeps its entry.
    delegate->buildMenu(spec, false);
    useApps({b});
    menu = delegate->buildMenu(spec, false);
    EXPECT_EQ(menu->items[0]->submenu->items[1]->image, icon);
    EXPECT_EQ(sim.workspace->iconFetchCount(), 1u);
}

TEST_F(MenuRenderingTest, FiveHundredApplicationsFetchEachDistinctIconOnce) {
    std::vector<FinderMenuKit::ExternalApp> apps;
    FinderMenuSpec spec;
    // i % 125 gives four applications to a path: 7, 132, 257 and 382 share App7.app.
    for (int i = 0; i < 500; ++i) {
        apps.push_back(Testing::app("App" + std::to_string(i),
                                    "/Applications/App" + std::to_string(i % 125) + ".app"));
        spec.openWith.push_back(openWith(apps.back()));
    }
    useApps(apps);
    delegate->buildMenu(spec, false);
    // The second build finds the 125 icons in the cache and fetches none.
    delegate->buildMenu(spec, false);
    EXPECT_EQ(sim.workspace->iconFetchCount(), 125u);
    EXPECT_EQ(sim.workspace->iconFetchCount("/Applications/App7.app"), 1u);
    // 500 and not 1000: a build starts from an empty registry instead of adding to the last one.
    EXPECT_EQ(delegate->builtMenuSnapshot().items.size(), 500u);
}

TEST_F(MenuRenderingTest, TheLatestMenuOwnsTheTags) {
    FinderMenuSpec first;
    first.items = {item(FinderMenuItemSpec::CopyPaths{}, "拷贝路径"),
                   item(FinderMenuItemSpec::CopyFileNames{}, "拷贝文件名")};
    delegate->buildMenu(first, false);
    FinderMenuSpec second;
    second.trailing = {kLaunch};
    delegate->buildMenu(second, false);
    const auto built = delegate->builtMenuSnapshot();
    // Tag 1 now means the launch entry, and tag 2 of the first menu is gone.
    ASSERT_EQ(built.items.size(), 1u);
    EXPECT_EQ(built.items.at(1), kLaunch);
}

}  // namespace
}  // namespace KorvaneFinderSync
