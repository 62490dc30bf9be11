// SPDX-License-Identifier: MIT
#include "fronts/common/background_folder_scans.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "finder_extension/platform/sim/sim_platform.h"
#include "fronts/common/file_manager_front.h"
#include "menu_kit/messaging/finder_menu_contract.h"

namespace KorvaneFinderSync {
namespace {

constexpr const char* kShowHidden = "显示隐藏的项目";

// The simulated file system, telling which threads scanned, and able to hold a scan at its
// first entry until the test lets it go on, or to act there.
class WatchedFileSystem final : public FileSystem {
  public:
    explicit WatchedFileSystem(std::shared_ptr<Sim::SimFileSystem> files)
        : files_(std::move(files)) {}

    ResourceFlag isDirectory(const FileURL& url) override { return files_->isDirectory(url); }
    ResourceFlag isHidden(const FileURL& url) override { return files_->isHidden(url); }
    std::optional<std::vector<FileURL>> contentsOfDirectory(const FileURL& folder) override {
        return files_->contentsOfDirectory(folder);
    }
    bool scanDirectory(const FileURL& folder, const DirectoryEntryVisitor& visit) override {
        {
            std::lock_guard lock(mutex_);
            scanners_.push_back(std::this_thread::get_id());
            scanned_.push_back(folder.path());
        }
        bool first = true;
        return files_->scanDirectory(folder, [&](std::string_view name, ResourceFlag hidden) {
            if (first) {
                first = false;
                std::function<void()> act;
                {
                    std::lock_guard lock(mutex_);
                    act = atFirstEntry_;
                }
                if (act)
                    act();
                std::unique_lock lock(mutex_);
                ++heldScans_;
                changed_.notify_all();
                changed_.wait(lock, [this] { return !holding_; });
            }
            return visit(name, hidden);
        });
    }
    std::optional<std::vector<FileURL>> mountedVolumeURLs() override {
        return files_->mountedVolumeURLs();
    }
    std::string homeDirectory() override { return files_->homeDirectory(); }
    std::optional<std::string> readFile(const std::string& path) override {
        return files_->readFile(path);
    }
    std::optional<FileIdentity> fileIdentity(const std::string& path) override {
        return files_->fileIdentity(path);
    }
    std::optional<FolderStamps> folderStamps(const FileURL& folder) override {
        return files_->folderStamps(folder);
    }

    void hold() {
        std::lock_guard lock(mutex_);
        holding_ = true;
    }
    // Runs `act` on the scanning thread at the first entry of every scan from now on.
    void atFirstEntry(std::function<void()> act) {
        std::lock_guard lock(mutex_);
        atFirstEntry_ = std::move(act);
    }
    void letGo() {
        std::lock_guard lock(mutex_);
        holding_ = false;
        changed_.notify_all();
    }
    // Until `count` scans in all have reached their first entry.
    void waitUntilHeld(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return heldScans_ >= count; });
    }
    std::vector<std::thread::id> scanners() const {
        std::lock_guard lock(mutex_);
        return scanners_;
    }
    std::vector<std::string> scanned() const {
        std::lock_guard lock(mutex_);
        return scanned_;
    }

  private:
    std::shared_ptr<Sim::SimFileSystem> files_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool holding_ = false;
    std::function<void()> atFirstEntry_;
    std::size_t heldScans_ = 0;
    std::vector<std::thread::id> scanners_;
    std::vector<std::string> scanned_;
};

// The main queue, telling the test when another thread (the worker) has posted to it.
class CountingQueue final : public MainQueue {
  public:
    explicit CountingQueue(std::shared_ptr<Sim::SimMainQueue> queue) : queue_(std::move(queue)) {}
    void post(std::function<void()> job) override {
        queue_->post(std::move(job));
        if (std::this_thread::get_id() == mainThread_)
            return;
        std::lock_guard lock(mutex_);
        ++posts_;
        posted_.notify_all();
    }
    std::shared_ptr<CancellableTask> postAfter(std::chrono::milliseconds delay,
                                               std::function<void()> job) override {
        return queue_->postAfter(delay, std::move(job));
    }
    void waitForPosts(std::size_t count) {
        std::unique_lock lock(mutex_);
        posted_.wait(lock, [&] { return posts_ >= count; });
    }

  private:
    std::shared_ptr<Sim::SimMainQueue> queue_;
    const std::thread::id mainThread_ = std::this_thread::get_id();
    std::mutex mutex_;
    std::condition_variable posted_;
    std::size_t posts_ = 0;
};

// Two fronts over one simulated folder tree with the host running: one whose background menus
// scan on a worker, and one that scans as it is asked, for what the menu should be.
class BackgroundFolderScansTest : public ::testing::Test {
  protected:
    BackgroundFolderScansTest() {
        sim.workspace->setRunningCount(std::string(FinderMenuKit::FinderMenuContract::hostBundleID),
                                       1);
        makeFolder("/home/u/flagged", 5, 3);
        makeFolder("/home/u/dotted", 5, std::nullopt);
        makeFolder("/home/u/unlistable", 5, 0);
        sim.fileSystem->setFailing(Sim::SimFileSystem::Query::listing, "/home/u/unlistable");
        for (int i = 0; i < 4; ++i)
            makeFolder("/home/u/f" + std::to_string(i), 5, 1);
        settle();

        Platform platform = sim.platform();
        platform.fileSystem = files;
        platform.mainQueue = queue;
        front = makeFront(platform, true);
        reference = makeFront(sim.platform(), false);
    }

    ~BackgroundFolderScansTest() override { files->letGo(); }

    // A front as the module wires it, with its own controller and Alt sampling.
    std::unique_ptr<FileManagerFront> makeFront(Platform platform, bool scansInBackground) {
        auto controller = std::make_shared<RequestFinderController>();
        auto eventFlags = std::make_shared<SampledEventFlags>([] { return false; });
        platform.finderController = controller;
        platform.eventFlags = eventFlags;
        auto delegate = std::make_shared<FinderSyncDelegate>(platform);
        if (scansInBackground) {
            scans =
                std::make_shared<BackgroundFolderScans>(*delegate, queue, [this] { ++notices; });
            delegate->setFolderAnswerSource(scans);
        }
        return std::make_unique<FileManagerFront>(std::move(delegate), std::move(controller),
                                                  std::move(eventFlags));
    }

    // A dot-file first, then `count` entries, of which `flagged` (when given) is hidden.
    void makeFolder(const std::string& path, int count, std::optional<int> flagged) {
        sim.fileSystem->writeFile(path + "/.profile");
        for (int i = 0; i < count; ++i)
            sim.fileSystem->writeFile(path + "/e" + std::to_string(i), "", flagged == i);
    }
    // Past the tick of the latest change, so that a scan from now on is trusted.
    void settle() { sim.fileSystem->passTime(10 * Sim::SimFileSystem::tickNs); }

    static FrontRequest background(const std::string& folder) {
        FrontRequest request;
        request.kind = containerMenuKind;
        request.target = FileURL::fromPath(folder, true);
        return request;
    }
    static bool offersShowHidden(const std::shared_ptr<const ServedMenu>& menu) {
        if (!menu)
            return false;
        for (const auto& [tag, spec] : menu->rendered.built.items) {
            if (spec.title.key() == kShowHidden)
                return true;
        }
        return false;
    }
    std::shared_ptr<const ServedMenu> ask(const std::string& folder) {
        return front->menu(background(folder));
    }
    // What a front that scans as it is asked offers for the folder now.
    std::vector<FrontMenuEntry> expected(const std::string& folder) {
        return reference->menu(background(folder))->entries;
    }
    // Waits for the worker to hand back `count` more scans and runs what they posted.
    void handBack(std::size_t count = 1) {
        posts += count;
        queue->waitForPosts(posts);
        sim.mainQueue->runUntilIdle();
    }
    bool scannedHere() const {
        for (const auto id : files->scanners()) {
            if (id == std::this_thread::get_id())
                return true;
        }
        return false;
    }

    Sim::SimPlatform sim;
    std::shared_ptr<WatchedFileSystem> files = std::make_shared<WatchedFileSystem>(sim.fileSystem);
    std::shared_ptr<CountingQueue> queue = std::make_shared<CountingQueue>(sim.mainQueue);
    std::shared_ptr<BackgroundFolderScans> scans;
    std::unique_ptr<FileManagerFront> front;
    std::unique_ptr<FileManagerFront> reference;
    int notices = 0;
    std::size_t posts = 0;
};

TEST_F(BackgroundFolderScansTest, TheFirstMenuComesAtOnceAndTheNextOneIsExact) {
    // The folder's answer, and whether the file manager has to be told to ask again: only when
    // the scan found what the first menu left out.
    const struct {
        const char* folder;
        bool offered;
    } cases[] = {
        {"/home/u/flagged", true}, {"/home/u/dotted", false}, {"/home/u/unlistable", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const int noticesBefore = notices;
        const auto scansBefore = files->scanned().size();

        EXPECT_FALSE(offersShowHidden(ask(c.folder))) << "not offered before it is known";
        handBack();
        EXPECT_EQ(notices - noticesBefore, c.offered ? 1 : 0);
        EXPECT_EQ(offersShowHidden(ask(c.folder)), c.offered);
        EXPECT_EQ(ask(c.folder)->entries, expected(c.folder));

        // Exactly one scan, and none on this thread (the reference front's are not counted).
        EXPECT_EQ(files->scanned().size() - scansBefore, 1u);
        EXPECT_EQ(notices - noticesBefore, c.offered ? 1 : 0) << "asked again, nothing new";
    }
    EXPECT_FALSE(scannedHere());
    EXPECT_EQ(scans->scansRun(), 3u);
}

TEST_F(BackgroundFolderScansTest, RequestsWhileAScanRunsStartNoOther) {
    files->hold();
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(offersShowHidden(ask("/home/u/flagged")));
    files->waitUntilHeld(1);
    files->letGo();
    handBack();
    EXPECT_EQ(files->scanned(), std::vector<std::string>{"/home/u/flagged"});
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(offersShowHidden(ask("/home/u/flagged")));
    EXPECT_EQ(sim.mainQueue->runUntilIdle(), 0u);
}

TEST_F(BackgroundFolderScansTest, FoldersLeftBeforeTheirTurnAreNotScanned) {
    files->hold();
    ask("/home/u/f0");
    files->waitUntilHeld(1);
    // The user moves on through three folders while the first is scanned.
    for (const char* folder : {"/home/u/f1", "/home/u/f2", "/home/u/f3"})
        ask(folder);
    files->letGo();
    handBack(2);
    EXPECT_EQ(files->scanned(), (std::vector<std::string>{"/home/u/f0", "/home/u/f3"}));
    EXPECT_EQ(notices, 2);
    // A folder passed over is scanned when it is asked for again.
    EXPECT_FALSE(offersShowHidden(ask("/home/u/f1")));
    handBack();
    EXPECT_TRUE(offersShowHidden(ask("/home/u/f1")));
    EXPECT_EQ(files->scanned().size(), 3u);
}

// The folder changes while its scan is held at its first entry (the entries and the ".hidden"
// list of the state before are read by then), or just after the scan's last look at it, before
// its outcome is handed back. The menu showed no Show Hidden Items; the change gives the folder
// hidden items. Each time the outcome handed back is the fresh one, and the file manager is told
// to ask again exactly once.
TEST_F(BackgroundFolderScansTest, AScanThatRacedAChangeHandsBackTheFreshAnswer) {
    const struct {
        const char* what;
        bool duringTheScan;
        std::function<void(const std::string& folder)> change;
    } cases[] = {
        {".hidden written", true,
         [&](auto& folder) { sim.fileSystem->writeFile(folder + "/.hidden", "e2\n"); }},
        {"an entry carrying the hidden flag added", true,
         [&](auto& folder) { sim.fileSystem->writeFile(folder + "/late", "", true); }},
        {"swapped by rename", true,
         [&](auto& folder) {
             sim.fileSystem->rename(folder, folder + ".old");
             sim.fileSystem->rename(folder + ".new", folder);
         }},
        {".hidden written before the hand-back", false,
         [&](auto& folder) { sim.fileSystem->writeFile(folder + "/.hidden", "e4\n"); }},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = "/home/u/racing" + std::to_string(++row);
        makeFolder(folder, 5, std::nullopt);
        makeFolder(folder + ".new", 5, 2);
        settle();
        const int noticesBefore = notices;
        const std::size_t scansBefore = files->scanned().size();

        if (c.duringTheScan) {
            files->hold();
            EXPECT_FALSE(offersShowHidden(ask(folder)));
            files->waitUntilHeld(scansBefore + 1);
            c.change(folder);
            files->letGo();
            handBack();
        } else {
            EXPECT_FALSE(offersShowHidden(ask(folder)));
            queue->waitForPosts(++posts);
            c.change(folder);
            EXPECT_FALSE(offersShowHidden(ask(folder))) << "not known yet";
            sim.mainQueue->runUntilIdle();
            handBack();
        }
        EXPECT_EQ(files->scanned().size() - scansBefore, 2u) << "once as it was, once as it is";
        EXPECT_EQ(notices - noticesBefore, 1);

        // The answer is shown, and checked once more now that the change has settled.
        settle();
        EXPECT_TRUE(offersShowHidden(ask(folder)));
        handBack();
        EXPECT_EQ(notices - noticesBefore, 1) << "the same answer";
        EXPECT_EQ(ask(folder)->entries, expected(folder));
        EXPECT_EQ(files->scanned().size() - scansBefore, 3u) << "remembered from then on";
    }
}

// A folder written to during every pass of its scan: the scan ends after a few passes with the
// last answer read, and the folder's next menu scans it again.
TEST_F(BackgroundFolderScansTest, AFolderThatNeverHoldsStillEndsItsScanAfterAFewPasses) {
    const std::string folder = "/home/u/busy";
    makeFolder(folder, 5, std::nullopt);
    settle();
    int writes = 0;
    files->atFirstEntry([&] {
        ++writes;
        sim.fileSystem->writeFile(folder + "/.hidden", writes % 2 == 1 ? "e1\n" : "");
    });
    EXPECT_FALSE(offersShowHidden(ask(folder)));
    handBack();
    EXPECT_EQ(files->scanned().size(), FolderAnswers::maxPasses);
    EXPECT_EQ(writes, static_cast<int>(FolderAnswers::maxPasses));
    EXPECT_EQ(sim.mainQueue->runUntilIdle(), 0u) << "no other scan follows by itself";

    files->atFirstEntry({});
    settle();
    ask(folder);
    handBack();
    EXPECT_EQ(files->scanned().size(), FolderAnswers::maxPasses + 1);
    EXPECT_EQ(ask(folder)->entries, expected(folder));
}

TEST_F(BackgroundFolderScansTest, AScanTooCloseToAChangeIsCheckedOnceMore) {
    sim.fileSystem->writeFile("/home/u/flagged/new");  // within the tick of the scan to come
    ask("/home/u/flagged");
    handBack();
    EXPECT_EQ(notices, 1);
    settle();
    // Its answer is shown, and looked at again now that the folder has settled.
    EXPECT_TRUE(offersShowHidden(ask("/home/u/flagged")));
    handBack();
    EXPECT_EQ(notices, 1) << "the same answer";
    EXPECT_TRUE(offersShowHidden(ask("/home/u/flagged")));
    EXPECT_EQ(files->scanned().size(), 2u) << "trusted from the second scan on";
}

TEST_F(BackgroundFolderScansTest, StoppedScansHandNothingBackAndNoneStartsAfter) {
    files->hold();
    ask("/home/u/flagged");
    files->waitUntilHeld(1);
    std::thread letGo([this] { files->letGo(); });
    scans->stop();
    letGo.join();
    sim.mainQueue->runUntilIdle();
    EXPECT_EQ(notices, 0);
    EXPECT_FALSE(offersShowHidden(ask("/home/u/f0")));
    EXPECT_EQ(files->scanned().size(), 1u);
}

TEST_F(BackgroundFolderScansTest, TheFrontGoingAwayEndsAScanUnderWay) {
    files->hold();
    ask("/home/u/flagged");
    files->waitUntilHeld(1);
    std::thread letGo([this] { files->letGo(); });
    scans.reset();
    front.reset();  // the delegate, and the scans with it
    letGo.join();
    sim.mainQueue->runUntilIdle();
    EXPECT_EQ(notices, 0);
}

}  // namespace
}  // namespace KorvaneFinderSync
