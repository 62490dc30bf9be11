// SPDX-License-Identifier: MIT
// The folder-background check reads a folder once, entry by entry, and ends at the first hidden
// entry that is no dot-file.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "finder_extension/src/testing/extension_test_support.h"

namespace KorvaneFinderSync {
namespace {

using Testing::folder;

class HiddenItemsScanTest : public ::testing::Test, public Testing::ExtensionFixture {
  protected:
    void SetUp() override {
        setHostRunning(true);
        start();
    }

    // A folder of `count` entries, a dot-file first; `flagged` (when given) carries the hidden
    // flag.
    void makeFolder(const std::string& path, int count, std::optional<int> flagged) {
        sim.fileSystem->writeFile(path + "/.DS_Store");
        for (int i = 0; i < count; ++i)
            sim.fileSystem->writeFile(path + "/f" + std::to_string(i), "", flagged == i);
    }

    struct Scan {
        bool hasHiddenItems;
        std::size_t entriesRead;
        std::size_t singleQueries;
    };
    Scan scan(const std::string& path) {
        sim.finderController->setTarget(folder(path));
        select({});
        const auto read = sim.fileSystem->scannedEntryCount();
        const auto asked = sim.fileSystem->isHiddenQueryCount();
        const bool hidden =
            delegate->makeContext(1, delegate->currentSelection()).containerHasHiddenItems;
        return {hidden, sim.fileSystem->scannedEntryCount() - read,
                sim.fileSystem->isHiddenQueryCount() - asked};
    }
};

TEST_F(HiddenItemsScanTest, ReadsUpToTheFirstHiddenEntryAndNoFurther) {
    makeFolder("/early", 1000, 2);
    makeFolder("/none", 1000, std::nullopt);
    makeFolder("/last", 1000, 999);
    struct Case {
        const char* folder;
        bool hidden;
        std::size_t entriesRead;
    };
    for (const auto& c :
         {Case{"/early", true, 4}, Case{"/none", false, 1001}, Case{"/last", true, 1001}}) {
        SCOPED_TRACE(c.folder);
        const Scan result = scan(c.folder);
        EXPECT_EQ(result.hasHiddenItems, c.hidden);
        EXPECT_EQ(result.entriesRead, c.entriesRead);
        // Each entry's value comes with the entry: nothing is asked about one entry at a time.
        EXPECT_EQ(result.singleQueries, 0u);
    }
}

// Only the folder's own menu offers its hidden items: a menu with a selection (GNOME Files asks
// for one on every selection change) and a menu while the host is away read nothing of it.
TEST_F(HiddenItemsScanTest, OnlyAMenuOfTheFolderItselfWithTheHostThereReadsIt) {
    makeFolder("/w", 100, 99);
    sim.finderController->setTarget(folder("/w"));
    const auto entriesReadFor = [&](std::vector<FileURL> selection, bool hostRuns) {
        setHostRunning(hostRuns);
        select(selection);
        const auto read = sim.fileSystem->scannedEntryCount();
        delegate->makeContext(1, delegate->currentSelection());
        return sim.fileSystem->scannedEntryCount() - read;
    };
    EXPECT_EQ(entriesReadFor({Testing::file("/w/f1")}, true), 0u);
    EXPECT_EQ(entriesReadFor({}, false), 0u);
    EXPECT_EQ(entriesReadFor({}, true), 101u);
}

// A folder's answer is kept while its stamps stay the same, but only once they are older than a
// tick: two changes within one tick share their stamps, so a folder changed in the tick of its
// scan is scanned again until its stamps have aged.
TEST_F(HiddenItemsScanTest, AFolderIsReadAgainOnlyWhenItChangedOrItsStampsWereTooFresh) {
    makeFolder("/w", 100, std::nullopt);
    const auto tick = Sim::SimFileSystem::tickNs;
    struct Step {
        const char* what;
        std::function<void()> act;
        bool hidden;
        bool scanned;
    };
    const Step steps[] = {
        {"first menu, changed this tick", [] {}, false, true},
        {"asked again within the tick", [] {}, false, true},
        {"a change within the same tick", [&] { sim.fileSystem->writeFile("/w/f50", "", true); },
         true, true},
        {"undone within the tick", [&] { sim.fileSystem->writeFile("/w/f50", "", false); }, false,
         true},
        {"two ticks later", [&] { sim.fileSystem->passTime(2 * tick); }, false, true},
        {"nothing changed since", [] {}, false, false},
        {"nothing changed, later still", [&] { sim.fileSystem->passTime(10 * tick); }, false,
         false},
        {"an entry hidden", [&] { sim.fileSystem->writeFile("/w/f99", "", true); }, true, true},
        {"its tick has passed", [&] { sim.fileSystem->passTime(2 * tick); }, true, true},
        {"remembered", [] {}, true, false},
        {"the entry removed", [&] { sim.fileSystem->remove("/w/f99"); }, false, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        const auto scans = delegate->folderAnswers().scanCount();
        const Scan result = scan("/w");
        EXPECT_EQ(result.hasHiddenItems, step.hidden);
        EXPECT_EQ(delegate->folderAnswers().scanCount() - scans, step.scanned ? 1u : 0u);
        EXPECT_EQ(result.entriesRead > 0, step.scanned);
    }
}

// Menus come from any thread at once; each gets the folder's answer.
TEST_F(HiddenItemsScanTest, ManyThreadsShareTheRememberedAnswers) {
    makeFolder("/a", 50, 7);
    makeFolder("/b", 50, std::nullopt);
    sim.fileSystem->passTime(2 * Sim::SimFileSystem::tickNs);
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                const bool a = (i + t) % 2 == 0;
                if (delegate->folderHasHiddenItems(folder(a ? "/a" : "/b")) != a)
                    ++wrong;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_LE(delegate->folderAnswers().scanCount(), 8u);
}

}  // namespace
}  // namespace KorvaneFinderSync
