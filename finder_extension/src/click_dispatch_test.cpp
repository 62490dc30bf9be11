// SPDX-License-Identifier: MIT
// Clicks: the registry lookup, the selection at click time, copies and requests to the host.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "finder_extension/src/testing/extension_test_support.h"

namespace KorvaneFinderSync {
namespace {

using FinderMenuKit::FinderClickPayload;
using ::testing::ElementsAre;
using Testing::file;
using Testing::folder;

// Drives a delegate over simulated platform parts: a test builds a menu, clicks an entry by item,
// by tag or against a kept rendering, then looks at the pasteboard, the log, the launches or the
// requests. Copies take effect within the click, while sends and launches are posted to the main
// queue, which has to run before they show. A menu fixes its tags, its option-key state and its
// truncation flag when it is built, but the selected paths are those of the moment of the click.
constexpr const char* kUnknownTagLog = "点击了没登记过的菜单项 tag=%ld";

class ClickDispatchTest : public ::testing::Test, public Testing::ExtensionFixture {
  protected:
    // The default selection is one file and one folder, so a menu built without another select()
    // counts 2 items, as in "隐藏2 个项目".
    void SetUp() override {
        prepareReachableHost();
        auto config = Testing::everythingEnabled();
        config.apps = {Testing::app("Term", "/Applications/Term.app")};
        writeConfig(config);
        sim.fileSystem->addDirectory("/a");
        sim.fileSystem->writeFile("/a/x.txt");
        sim.fileSystem->addDirectory("/a/y");
        start();
        select({file("/a/x.txt"), folder("/a/y")});
    }

    // Opens the items menu and clicks the entry with this title.
    void clickEntry(const std::string& title) {
        const auto menu = delegate->menu(0);
        const auto item = entry(menu, title);
        // ASSERT_NE returns from this helper only: the calling test goes on, with nothing clicked.
        ASSERT_NE(item, nullptr) << title;
        delegate->menuItemClicked(item.get());
    }

    // Runs the main queue dry first, since a click only posts its request, then gives the newest
    // one. With no request it records a failure and returns an empty payload, so that back() is
    // not called on an empty list; ASSERT cannot be used in a function that returns a value.
    FinderClickPayload sentPayload() {
        sim.mainQueue->runUntilIdle();
        const auto sent = requests();
        EXPECT_FALSE(sent.empty());
        return sent.empty() ? FinderClickPayload{} : *sent.back().payload;
    }
};

// One menu serves both clicks. It is built with 2 items selected, the first copy runs with 1 and
// writes one name, and the second runs with 2 again and writes one pasteboard item per URL.
TEST_F(ClickDispatchTest, CopiesActOnTheSelectionAtTheMomentOfTheClick) {
    const auto menu = delegate->menu(0);
    select({file("/a/x.txt")});
    delegate->menuItemClicked(entry(menu, "拷贝文件名").get());
    EXPECT_THAT(sim.pasteboard->items(),
                ElementsAre(PasteboardItem{{{PasteboardType::string, "x.txt"}}}));

    select({file("/a/x.txt"), folder("/a/y")});
    delegate->menuItemClicked(entry(menu, "拷贝路径").get());
    EXPECT_EQ(sim.pasteboard->items().size(), 2u);
    EXPECT_EQ(sim.mainQueue->pendingCount(), 0u) << "copies are done at once, on the caller";
    EXPECT_THAT(logLines("点击菜单项 %{public}s：选中 %ld 项"),
                ElementsAre("点击菜单项 拷贝文件名：选中 1 项", "点击菜单项 拷贝路径：选中 2 项"));
}

TEST_F(ClickDispatchTest, CopiesWithNothingSelectedAtClickTimeLeaveThePasteboard) {
    const auto menu = delegate->menu(0);
    // Emptied only after the menu is built, so the copy entries are there to be clicked.
    select({});
    delegate->menuItemClicked(entry(menu, "拷贝路径").get());
    delegate->menuItemClicked(entry(menu, "拷贝文件名").get());
    EXPECT_EQ(sim.pasteboard->writeCount(), 0u);
}

TEST_F(ClickDispatchTest, ASendItemBecomesAPayloadPostedToTheMainQueue) {
    clickEntry("Term");
    EXPECT_TRUE(requests().empty()) << "the link is only reached from the main queue";
    const auto payload = sentPayload();
    EXPECT_EQ(payload.action, FinderClickPayload::Action::openWithApp);
    // The id ties the click to the configured app; the delete entry, which stands for no app,
    // carries none.
    EXPECT_EQ(payload.itemID, delegate->store().apps()[0].id);
    EXPECT_THAT(payload.selectedPaths, ElementsAre("/a/x.txt", "/a/y"));
    EXPECT_EQ(payload.targetPath, "/a");
    EXPECT_FALSE(payload.skipConfirmation);
    EXPECT_FALSE(payload.isTruncated);
}

TEST_F(ClickDispatchTest, TheDeleteItemKeepsTheOptionKeyOfTheMenu) {
    sim.eventFlags->setFlags(EventSourceState::combinedSession, alternateKeyMask);
    const auto menu = delegate->menu(0);
    // The key is let go before the click, so skipConfirmation can only come from the state the
    // menu was built in.
    sim.eventFlags->setFlags(EventSourceState::combinedSession, 0);
    delegate->menuItemClicked(entry(menu, "直接删除（不确认）").get());
    const auto payload = sentPayload();
    EXPECT_EQ(payload.action, FinderClickPayload::Action::del);
    EXPECT_TRUE(payload.skipConfirmation);
    EXPECT_EQ(payload.itemID, std::nullopt);
}

TEST_F(ClickDispatchTest, AMenuOfAThousandAndOneItemsSendsAThousandMarkedTruncated) {
    std::vector<FileURL> urls;
    // 1001 items are one past the limit: the menu's title counts 1000 and its truncation flag is
    // set.
    for (int i = 0; i < 1001; ++i) {
        sim.fileSystem->writeFile("/a/f" + std::to_string(i));
        urls.push_back(file("/a/f" + std::to_string(i)));
    }
    select(urls);
    const auto menu = delegate->menu(0);
    // The flag is the menu's, even when the selection has shrunk by the time of the click.
    select({urls.begin(), urls.begin() + 1000});
    const auto hide = entry(menu, "隐藏1000 个项目");
    ASSERT_NE(hide, nullptr);
    delegate->menuItemClicked(hide.get());
    const auto payload = sentPayload();
    EXPECT_EQ(payload.selectedPaths.size(), 1000u);
    EXPECT_TRUE(payload.isTruncated);
}

TEST_F(ClickDispatchTest, TagsThatTheLatestMenuDidNotRegisterAreLoggedAndIgnored) {
    delegate->menu(0);
    // Taken from the first, fuller menu. The second has fewer entries, so a tag of this size is
    // unknown to it, and 0 and -1 belong to no entry either.
    const auto registered = delegate->builtMenuSnapshot().items.size();
    setHostRunning(false);
    delegate->menu(0);  // only copies and the launch entry now
    for (std::int64_t tag :
         {std::int64_t{0}, static_cast<std::int64_t>(registered), std::int64_t{-1}})
        delegate->menuItemClicked(tag);
    sim.mainQueue->runUntilIdle();
    const auto records = sim.logger->withFormat(kUnknownTagLog);
    // One line per tag, in click order, so records[1] belongs to the tag taken from the first
    // menu. The check has to stop the test on failure because the next lines index the records.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].message, "点击了没登记过的菜单项 tag=" + std::to_string(registered));
    EXPECT_EQ(records[0].level, LogLevel::error);
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(sim.pasteboard->writeCount(), 0u);

    // A null item is not treated as an unknown tag: it leaves no line, and the count stays at 3.
    delegate->menuItemClicked(static_cast<const PlatformMenuItem*>(nullptr));
    EXPECT_EQ(sim.logger->withFormat(kUnknownTagLog).size(), 3u);
}

TEST_F(ClickDispatchTest, AKeptMenuIsClickedInItsOwnRegistryAfterANewerOne) {
    // renderMenu() gives the menu together with the registry it was built with, so both can be
    // kept past the next build.
    const auto older = delegate->renderMenu(0);
    ASSERT_TRUE(older);
    const auto hide = entry(older->menu, "隐藏2 个项目");
    ASSERT_NE(hide, nullptr);
    setHostRunning(false);
    const auto newer = delegate->renderMenu(0);  // only copies and the launch entry now
    ASSERT_TRUE(newer);
    // The test rests on this: the same tag means hiding in the older menu and launching in the
    // newer one, so a lookup in the wrong registry would show up as a launch.
    ASSERT_EQ(entry(newer->menu, "启动Korvane")->tag, hide->tag) << "the tag means another entry";
    // With the host stopped, the link's sendClick() would start it instead of sending the request.
    setHostRunning(true);

    delegate->menuItemClicked(*older, hide->tag);
    EXPECT_EQ(sentPayload().action, FinderClickPayload::Action::setHidden);
    EXPECT_TRUE(sim.workspace->launches().empty());
    EXPECT_EQ(delegate->builtMenuSnapshot().items, newer->built.items)
        << "a click on a kept menu leaves the latest registry as it was";

    // By tag alone, a click still resolves against the latest menu.
    delegate->menuItemClicked(hide->tag);
    sim.mainQueue->runUntilIdle();
    // launchHost() does not ask whether the host runs, so the launch is counted although it does.
    EXPECT_EQ(sim.workspace->launches().size(), 1u);
    // Still the one request of the kept menu's click; the launch added none.
    EXPECT_EQ(requests().size(), 1u);
}

TEST_F(ClickDispatchTest, AKeptMenuSendsItsOwnTruncationFlag) {
    std::vector<FileURL> urls;
    for (int i = 0; i < 1001; ++i) {
        sim.fileSystem->writeFile("/a/f" + std::to_string(i));
        urls.push_back(file("/a/f" + std::to_string(i)));
    }
    select(urls);
    const auto cut = delegate->renderMenu(0);
    // Both menus are clicked with these 2 items selected, so a difference in the flag can only
    // come from the menus.
    select({urls.begin(), urls.begin() + 2});
    const auto whole = delegate->renderMenu(0);
    ASSERT_TRUE(cut && whole);
    ASSERT_TRUE(cut->built.isTruncated);
    ASSERT_FALSE(whole->built.isTruncated);

    // The cut menu is clicked both before and after the whole one, so a flag left over from the
    // latest build or the previous click would fail a case.
    const struct {
        const RenderedMenu& menu;
        const char* title;
        bool isTruncated;
    } cases[] = {{*cut, "隐藏1000 个项目", true},
                 {*whole, "隐藏2 个项目", false},
                 {*cut, "隐藏1000 个项目", true}};
    for (const auto& c : cases) {
        const auto hide = entry(c.menu.menu, c.title);
        ASSERT_NE(hide, nullptr) << c.title;
        delegate->menuItemClicked(c.menu, hide->tag);
        const auto payload = sentPayload();
        EXPECT_EQ(payload.isTruncated, c.isTruncated) << c.title;
        EXPECT_EQ(payload.selectedPaths.size(), 2u) << "the selection of the moment of the click";
    }
}

TEST_F(ClickDispatchTest, TheLaunchEntryLaunchesAndSendsNothing) {
    setHostRunning(false);
    clickEntry("启动Korvane");
    EXPECT_TRUE(sim.workspace->launches().empty()) << "posted, not run on the caller";
    sim.mainQueue->runUntilIdle();
    EXPECT_EQ(sim.workspace->launches().size(), 1u);
    EXPECT_TRUE(requests().empty());
    // launchHost() brings an alert only when the host application is not found or does not start.
    EXPECT_TRUE(sim.alerts->shown().empty());
}

}  // namespace
}  // namespace KorvaneFinderSync
