// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "finder_extension/platform/main_queue.h"
#include "finder_extension/src/finder_sync_delegate.h"
#include "finder_extension/src/folder_answer_source.h"
#include "menu_kit/support/guarded.h"

namespace KorvaneFinderSync {

// Answers a folder-background menu at once for file managers that can be told to ask again
// (those whose menu providers have an items-updated signal). A folder not known yet is scanned on
// a worker thread; until its answer is known the menu leaves out Show Hidden Items, the one entry
// that depends on the scan, so that no entry offered is one the folder does not warrant. When the
// answer differs from what the menu showed, `answersChanged` runs on the main thread and the file
// manager asks again, to find the answer remembered.
//
// A folder that changes while it is scanned (its stamps after a pass are not those before it, or
// a menu of it saw other stamps meanwhile) is scanned again, a few passes at most; one that never
// holds still is handed back as it was last read, and scanned again at its next menu.
//
// Work stays bounded however fast the user moves between folders: one scan at a time, and behind
// it only the folder asked for last (a folder left before its turn is not scanned). The worker
// thread exists only while there is a scan to run.
//
// Called on the main thread, except that the worker scans through the delegate.
class BackgroundFolderScans final : public FolderAnswerSource,
                                    public std::enable_shared_from_this<BackgroundFolderScans> {
  public:
    // Scans through `delegate`, which must outlive every scan (stop() or destruction ends them).
    BackgroundFolderScans(FinderSyncDelegate& delegate, std::shared_ptr<MainQueue> mainQueue,
                          std::function<void()> answersChanged);
    ~BackgroundFolderScans() override;
    BackgroundFolderScans(const BackgroundFolderScans&) = delete;
    BackgroundFolderScans& operator=(const BackgroundFolderScans&) = delete;

    bool folderHasHiddenItems(const FileURL& folder) override;

    // Abandons the scan under way, drops the one waiting and waits for the worker to end; later
    // requests start none. For the module's unloading and the process's end.
    void stop();

    // How many scans the worker has finished or abandoned, for tests.
    std::size_t scansRun() const;

  private:
    // The last finished scan of a folder, and what its latest menu was told.
    struct Known {
        std::optional<FolderScanOutcome> outcome;
        bool answered = false;
        std::uint64_t lastUse = 0;
    };
    // A folder from the moment its scan is asked for until its outcome is handed back.
    struct InFlight {
        FileURL folder;
        // What the latest menu of the folder saw of it.
        std::optional<FolderStamps> seen;
        // A menu saw it change since the worker last asked.
        bool changeNoted = false;
    };
    struct State {
        std::map<std::string, Known, std::less<>> folders;
        std::map<std::string, InFlight, std::less<>> inFlight;
        std::optional<FileURL> waiting;
        bool workerBusy = false;
        bool stopped = false;
        std::size_t scansRun = 0;
        std::uint64_t uses = 0;
    };

    // Answers from what is known, asking for a scan when that is not enough; `start` is set
    // when the worker has to be started for it.
    bool answerFromKnown(const FileURL& folder, const FolderLook& look, State& state, bool& start);
    // True when no worker is busy to take it.
    bool askForScan(const FileURL& folder, const std::optional<FolderStamps>& stamps, State& state);
    // Whether a menu has seen `folder` change since the last time this was asked.
    bool takeChangeNoted(const std::string& path);
    void startWorker();
    void work();
    void handBack(const FileURL& folder, const FolderScanOutcome& outcome);
    void remember(State& state, const std::string& path, Known known);

    FinderSyncDelegate& delegate_;
    const std::shared_ptr<MainQueue> mainQueue_;
    const std::function<void()> answersChanged_;
    std::atomic<bool> abandon_{false};
    FinderMenuKit::Guarded<State> state_;
    // Started and joined on the main thread only.
    std::thread worker_;
};

// Makes `delegate` answer its folder-background menus through background scans that call
// `answersChanged`, kept until the process ends or the module is unloaded, when the scans stop.
void answerFoldersInBackground(const std::shared_ptr<FinderSyncDelegate>& delegate,
                               std::shared_ptr<MainQueue> mainQueue, void (*answersChanged)());

}  // namespace KorvaneFinderSync
