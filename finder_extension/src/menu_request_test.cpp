// SPDX-License-Identifier: MIT
// The menu request: selection, target, sampled flags and the hand-over to rendering.

#include <gtest/gtest.h>

#include "finder_extension/src/testing/extension_test_support.h"

namespace KorvaneFinderSync {
namespace {

using FinderMenuKit::FinderMenuContext;
using Testing::file;
using Testing::folder;

// Drives the delegate on the simulated platform and checks what a menu request holds: capped
// selection, target folder, hidden-item flags, Option key, surface and host state. Each test
// changes the simulated selection, target, files or flags, then reads the result by one of two
// routes. context() asks makeContext for a fresh context, while menu() builds a menu and leaves a
// log line and a snapshot behind. Log lines are looked up by their unformatted text, so this
// constant has to match the format the delegate logs with.
constexpr const char* kMenuLog =
    "构建菜单 kind=%lu 选中 %ld 项，平铺 %ld 项，压轴 %ld 项，在此打开 %ld、新建 %ld、常用目录 %ld";

class MenuRequestTest : public ::testing::Test, public Testing::ExtensionFixture {
  protected:
    // start() comes last because it constructs the delegate and runs its start-up job, which
    // should find the host running. No configuration file is written, so the tests work with the
    // default one.
    void SetUp() override {
        setHostRunning(true);
        sim.fileSystem->addDirectory("/w");
        sim.fileSystem->writeFile("/w/a.txt");
        start();
    }

    // Makes URLs only and writes nothing to the simulated file system. The order is fixed, so
    // manyFiles(3) gives /w/f0, /w/f1, /w/f2 and an index tells which items were kept.
    std::vector<FileURL> manyFiles(int n) {
        std::vector<FileURL> urls;
        for (int i = 0; i < n; ++i)
            urls.push_back(file("/w/f" + std::to_string(i)));
        return urls;
    }

    // Samples the simulated state at the moment of the call and writes no menu-building log line,
    // so a test may call it after menu() and still count one such line.
    FinderMenuContext context(MenuKind kind = 0) {
        return delegate->makeContext(kind, delegate->currentSelection());
    }
};

TEST_F(MenuRequestTest, CapsTheSelectionAtAThousandAndSaysSo) {
    struct Case {
        int selected;
        std::size_t kept;
        bool truncated;
    };
    // The two cases sit on either side of the cap. With 1001 selected the last path kept must be
    // urls[999], which is /w/f999, so it is the tail that gets dropped.
    for (const auto& c : {Case{1000, 1000, false}, Case{1001, 1000, true}}) {
        SCOPED_TRACE(c.selected);
        // Both passes share one logger; without this the second pass would find two lines.
        sim.logger->clear();
        auto urls = manyFiles(c.selected);
        select(urls);
        ASSERT_NE(delegate->menu(0), nullptr);

        const auto ctx = context();
        ASSERT_EQ(ctx.selectedPaths.size(), c.kept);
        EXPECT_EQ(ctx.selectedPaths.back(), urls[c.kept - 1].path());
        // The flag is read from the snapshot, so it describes the menu built by menu(0) above and
        // not the context made afterwards.
        EXPECT_EQ(delegate->builtMenuSnapshot().isTruncated, c.truncated);
        const auto lines = logLines(kMenuLog);
        ASSERT_EQ(lines.size(), 1u);
        // The logged count is taken after the cap: it reads 1000 for 1001 selected items too.
        EXPECT_TRUE(lines[0].starts_with("构建菜单 kind=0 选中 1000 项，")) << lines[0];
    }
}

TEST_F(MenuRequestTest, ChoosesTheTarget) {
    sim.fileSystem->addDirectory("/a/d");
    sim.fileSystem->writeFile("/a/b.txt");
    sim.fileSystem->writeFile("/a/unreadable");
    // Makes only the question whether this path is a directory fail; the file itself exists.
    sim.fileSystem->setFailing(Sim::SimFileSystem::Query::isDirectory, "/a/unreadable");
    struct Case {
        const char* name;
        std::optional<FileURL> targeted;
        std::vector<FileURL> selection;
        std::optional<std::string> target;
    };
    // The first selected item decides when nothing is targeted: the same two items give /a or /a/d
    // depending on their order. /t is never created, so a targeted folder is taken as given.
    const Case cases[] = {
        {"targeted wins over the selection", folder("/t"), {folder("/a/d")}, "/t"},
        {"background with no selection", folder("/t"), {}, "/t"},
        {"a file gives its folder", std::nullopt, {file("/a/b.txt"), folder("/a/d")}, "/a"},
        {"a folder gives itself", std::nullopt, {folder("/a/d"), file("/a/b.txt")}, "/a/d"},
        {"an unreadable item counts as a file", std::nullopt, {file("/a/unreadable")}, "/a"},
        {"nothing at all", std::nullopt, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in every pass, since std::nullopt has to clear the target left by the case before.
        sim.finderController->setTarget(c.targeted);
        select(c.selection);
        const auto ctx = context();
        EXPECT_EQ(ctx.targetPath, c.target);
        // A targeted folder replaces only the target; the selected paths are still passed on in
        // full.
        EXPECT_EQ(ctx.selectedPaths.size(), c.selection.size());
        if (c.selection.empty()) {
            EXPECT_FALSE(ctx.selectionContainsHidden);
        }
        // Having no container must read as no hidden items, unlike a container that exists but
        // cannot be listed, which counts as possibly holding some.
        if (!c.target) {
            EXPECT_FALSE(ctx.containerHasHiddenItems);
        }
    }
}

// The two flags follow different rules: a leading dot counts for a selected item but not for an
// entry of the container, while the hidden flag counts in the container as well.
TEST_F(MenuRequestTest, HiddenItemRules) {
    using Query = Sim::SimFileSystem::Query;
    auto& fs = *sim.fileSystem;
    fs.addDirectory("/dots");
    fs.writeFile("/dots/.DS_Store");
    fs.addDirectory("/dots/.git");
    fs.writeFile("/dots/plain");
    fs.addDirectory("/flagged");
    fs.writeFile("/flagged/plain");
    fs.writeFile("/flagged/secret", "", true);
    fs.addDirectory("/unsure");
    fs.writeFile("/unsure/secret", "", true);
    // The entry is flagged hidden, yet the failing query must win, so the folder reports nothing
    // hidden.
    fs.setFailing(Query::isHidden, "/unsure/secret");
    fs.writeFile("/w/.env");
    fs.writeFile("/w/flagged", "", true);
    fs.setFailing(Query::isHidden, "/w/flagged");

    struct Case {
        const char* name;
        std::string target;
        std::vector<FileURL> selection;
        bool selectionHidden;
        bool containerHidden;
    };
    // The selection cases use /dots as their target because it yields false for the container,
    // which leaves the selection as the only source of a true.
    const Case cases[] = {
        {"dot-files do not count in a folder", "/dots", {}, false, false},
        {"a flagged entry counts", "/flagged", {}, false, true},
        {"an entry that cannot be asked is skipped", "/unsure", {}, false, false},
        {"a dot-file in the selection counts",
         "/dots",
         {file("/w/a.txt"), file("/w/.env")},
         true,
         false},
        {"a selected item that cannot be asked is skipped",
         "/dots",
         {file("/w/flagged")},
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.finderController->setTarget(folder(c.target));
        select(c.selection);
        const auto ctx = context();
        EXPECT_EQ(ctx.selectionContainsHidden, c.selectionHidden);
        EXPECT_EQ(ctx.containerHasHiddenItems, c.containerHidden);
    }
}

TEST_F(MenuRequestTest, TheHiddenWalkStopsAtTheFirstHiddenItem) {
    sim.fileSystem->writeFile("/w/.first");
    auto selection = manyFiles(1000);
    selection.insert(selection.begin(), file("/w/.first"));
    select(selection);
    // Without a target the container would be /w, taken from the first file, and queries for its
    // entries would add to the count. This folder was never created, so it has no entries to ask
    // about.
    sim.finderController->setTarget(folder("/dots-missing"));
    const auto before = sim.fileSystem->isHiddenQueryCount();
    EXPECT_TRUE(context().selectionContainsHidden);
    // One query for 1001 items: the hidden file is first, and nothing after it is asked.
    EXPECT_EQ(sim.fileSystem->isHiddenQueryCount() - before, 1u);
}

TEST_F(MenuRequestTest, AFolderThatCannotBeListedMayHoldHiddenItemsAndIsLoggedOnce) {
    using Query = Sim::SimFileSystem::Query;
    sim.fileSystem->addDirectory("/sealed1");
    sim.fileSystem->addDirectory("/sealed2");
    sim.fileSystem->setFailing(Query::listing, "/sealed1");
    sim.fileSystem->setFailing(Query::listing, "/sealed2");
    const char* format =
        "列不了 %{public}s 的内容（沙盒不允许），「显示隐藏的项目」按可能有隐藏项目处理";
    // The second folder checks that the message is logged once per delegate and not once per
    // folder; the third pass repeats the first. Every pass must still report possible hidden
    // items.
    for (const char* path : {"/sealed1", "/sealed2", "/sealed1"}) {
        sim.finderController->setTarget(folder(path));
        EXPECT_TRUE(context().containerHasHiddenItems) << path;
    }
    const auto records = sim.logger->withFormat(format);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message,
              "列不了 /sealed1 的内容（沙盒不允许），「显示隐藏的项目」按可能有隐藏项目处理");
    EXPECT_EQ(records[0].level, LogLevel::info);
    EXPECT_EQ(records[0].category, "menu");
}

TEST_F(MenuRequestTest, TheOptionKeyCountsFromEitherEventSource) {
    using State = EventSourceState;
    struct Case {
        std::uint64_t combined;
        std::uint64_t hid;
        bool holds;
    };
    // The key is tested as a bit and not by equality: the third case sets another bit beside it,
    // and the last sets other bits without it.
    for (const auto& c : {Case{0, 0, false}, Case{alternateKeyMask, 0, true},
                          Case{0, alternateKeyMask | 0x20000, true}, Case{0x20000, 0x100, false}}) {
        sim.eventFlags->setFlags(State::combinedSession, c.combined);
        sim.eventFlags->setFlags(State::hidSystem, c.hid);
        EXPECT_EQ(context().holdsOption, c.holds) << c.combined << " " << c.hid;
    }
    // The system state is not asked when the session state already says so.
    sim.eventFlags->setFlags(State::combinedSession, alternateKeyMask);
    // The loop above has already caused reads, so only the difference across the next call
    // matters.
    const auto hidReads = sim.eventFlags->readCount(State::hidSystem);
    context();
    EXPECT_EQ(sim.eventFlags->readCount(State::hidSystem), hidReads);
}

TEST_F(MenuRequestTest, MapsTheMenuKindAndLogsItAsReceived) {
    using Surface = FinderMenuContext::Surface;
    // Kind 7 matches no known surface and falls back to items.
    const std::pair<MenuKind, Surface> cases[] = {{0, Surface::items},
                                                  {1, Surface::container},
                                                  {2, Surface::sidebar},
                                                  {3, Surface::toolbar},
                                                  {7, Surface::items}};
    for (const auto& [kind, surface] : cases)
        EXPECT_EQ(context(kind).surface, surface) << kind;

    select({file("/w/a.txt")});
    // The surface falls back, but the log must keep the number received, 7.
    ASSERT_NE(delegate->menu(7), nullptr);
    // Default configuration, host running, one visible file: copy path, copy name, separator,
    // hide; new file; no delete (off by default).
    EXPECT_EQ(logLines(kMenuLog).back(),
              "构建菜单 kind=7 选中 1 项，平铺 4 项，压轴 0 项，在此打开 0、新建 5、常用目录 0");
}

TEST_F(MenuRequestTest, TheHostRunningFlagFollowsTheRunningApplications) {
    EXPECT_TRUE(context().hostIsRunning);
    // The delegate is not restarted, so the flag has to be looked up for each context.
    setHostRunning(false);
    EXPECT_FALSE(context().hostIsRunning);
}

TEST_F(MenuRequestTest, ADisabledConfigurationGivesNoMenuAndKeepsTheRegistry) {
    select({file("/w/a.txt")});
    ASSERT_NE(delegate->menu(0), nullptr);
    const auto registered = delegate->builtMenuSnapshot().items.size();
    // Clears what the first menu logged, so that any record found below comes from the disabled
    // request.
    sim.logger->clear();

    // This is a copy; the change reaches the delegate only through replace().
    auto config = delegate->store().config();
    config.isEnabled = false;
    delegate->store().replace(config);
    EXPECT_EQ(delegate->menu(0), nullptr);
    EXPECT_TRUE(sim.logger->records().empty());
    // A menu shown earlier may still be open, so its entries must survive a request that builds
    // nothing.
    EXPECT_EQ(delegate->builtMenuSnapshot().items.size(), registered);
}

}  // namespace
}  // namespace KorvaneFinderSync
