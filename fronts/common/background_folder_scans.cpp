// SPDX-License-Identifier: MIT
#include "fronts/common/background_folder_scans.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace KorvaneFinderSync {

namespace {
// Folders whose last scan is kept, beside what the delegate remembers: those it would not trust
// yet, and those it could not list.
constexpr std::size_t kKnownFolders = 64;

bool sameStamps(const std::optional<FolderStamps>& a, const std::optional<FolderStamps>& b) {
    return a && b ? a->sameStateAs(*b) : !a && !b;
}
}  // namespace

BackgroundFolderScans::BackgroundFolderScans(FinderSyncDelegate& delegate,
                                             std::shared_ptr<MainQueue> mainQueue,
                                             std::function<void()> answersChanged)
    : delegate_(delegate),
      mainQueue_(std::move(mainQueue)),
      answersChanged_(std::move(answersChanged)) {}

BackgroundFolderScans::~BackgroundFolderScans() {
    stop();
}

bool BackgroundFolderScans::folderHasHiddenItems(const FileURL& folder) {
    const FolderLook look = delegate_.lookAtFolder(folder);
    bool start = false;
    const bool answer =
        state_.update([&](State& state) { return answerFromKnown(folder, look, state, start); });
    if (start)
        startWorker();
    return answer;
}

bool BackgroundFolderScans::answerFromKnown(const FileURL& folder, const FolderLook& look,
                                            State& state, bool& start) {
    if (look.remembered || state.stopped)
        return look.remembered && look.remembered->hasHiddenItems;
    if (const auto flying = state.inFlight.find(folder.path()); flying != state.inFlight.end()) {
        if (!sameStamps(flying->second.seen, look.stamps))
            flying->second.changeNoted = true;
        flying->second.seen = look.stamps;
    }
    auto found = state.folders.find(folder.path());
    if (found == state.folders.end()) {
        remember(state, folder.path(), Known{});
        found = state.folders.find(folder.path());
    }
    Known& known = found->second;
    known.lastUse = ++state.uses;
    // A folder that cannot even be examined will not be listed either, which counts as holding
    // hidden items.
    if (!look.stamps) {
        known.answered = true;
        return true;
    }
    bool answer = false;
    bool scan = true;
    const auto& outcome = known.outcome;
    if (outcome && outcome->stamps && outcome->stamps->sameStateAs(*look.stamps)) {
        // The folder is as its last scan saw it. Not remembered, that scan was either too close
        // to a change to be trusted, or raced one, so it is checked once more, or the folder
        // could not be listed, which looking again would not change.
        answer = outcome->hasHiddenItems;
        scan = outcome->listed || outcome->raced;
    }
    known.answered = answer;
    if (scan && askForScan(folder, look.stamps, state)) {
        state.workerBusy = true;
        start = true;
    }
    return answer;
}

bool BackgroundFolderScans::askForScan(const FileURL& folder,
                                       const std::optional<FolderStamps>& stamps, State& state) {
    if (state.inFlight.count(folder.path()) != 0)
        return false;
    // Only the folder asked for last waits: one asked for before it has been left.
    if (state.waiting)
        state.inFlight.erase(state.waiting->path());
    state.inFlight.insert_or_assign(folder.path(), InFlight{folder, stamps, false});
    state.waiting = folder;
    return !state.workerBusy;
}

void BackgroundFolderScans::startWorker() {
    // The worker that ran last has said it is done; it only has to return.
    if (worker_.joinable())
        worker_.join();
    try {
        worker_ = std::thread([this] { work(); });
    } catch (const std::system_error&) {
        // No thread to scan on: the menus go on without the entry rather than wait for one.
        state_.update([](State& state) {
            state.workerBusy = false;
            state.waiting.reset();
            state.inFlight.clear();
        });
    }
}

void BackgroundFolderScans::work() {
    for (;;) {
        const std::optional<FileURL> next = state_.update([](State& state) {
            std::optional<FileURL> taken;
            if (state.stopped || !state.waiting) {
                state.workerBusy = false;
                return taken;
            }
            taken.swap(state.waiting);
            // What changed before the scan starts, the scan sees for itself.
            if (const auto flying = state.inFlight.find(taken->path());
                flying != state.inFlight.end())
                flying->second.changeNoted = false;
            return taken;
        });
        if (!next)
            return;
        const FolderScanOutcome outcome = delegate_.scanFolder(
            *next, abandon_, [this, &path = next->path()] { return takeChangeNoted(path); });
        state_.update([](State& state) { ++state.scansRun; });
        if (outcome.abandoned)
            continue;
        mainQueue_->post([weak = weak_from_this(), folder = *next, outcome] {
            if (const auto self = weak.lock())
                self->handBack(folder, outcome);
        });
    }
}

bool BackgroundFolderScans::takeChangeNoted(const std::string& path) {
    return state_.update([&](State& state) {
        const auto flying = state.inFlight.find(path);
        return flying != state.inFlight.end() && std::exchange(flying->second.changeNoted, false);
    });
}

void BackgroundFolderScans::handBack(const FileURL& folder, const FolderScanOutcome& outcome) {
    bool start = false;
    const bool changed = state_.update([&](State& state) {
        const auto flying = state.inFlight.find(folder.path());
        std::optional<FolderStamps> seen;
        bool changedSince = false;
        if (flying != state.inFlight.end()) {
            seen = flying->second.seen;
            changedSince = flying->second.changeNoted;
            state.inFlight.erase(flying);
        }
        if (state.stopped)
            return false;
        auto found = state.folders.find(folder.path());
        Known known = found == state.folders.end() ? Known{} : found->second;
        const bool differs = known.answered != outcome.hasHiddenItems;
        known.outcome = outcome;
        known.lastUse = ++state.uses;
        remember(state, folder.path(), std::move(known));
        // A menu saw the folder change after the worker's last look: the outcome may be of the
        // state before. A folder asked for since goes first; this one's next menu asks again.
        if (changedSince && !state.waiting && askForScan(folder, seen, state)) {
            state.workerBusy = true;
            start = true;
        }
        return differs;
    });
    if (start)
        startWorker();
    if (changed && answersChanged_)
        answersChanged_();
}

void BackgroundFolderScans::remember(State& state, const std::string& path, Known known) {
    auto& folders = state.folders;
    if (folders.size() >= kKnownFolders && folders.find(path) == folders.end()) {
        folders.erase(std::min_element(
            folders.begin(), folders.end(),
            [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; }));
    }
    folders.insert_or_assign(path, std::move(known));
}

void BackgroundFolderScans::stop() {
    state_.update([](State& state) {
        state.stopped = true;
        state.waiting.reset();
        state.inFlight.clear();
    });
    abandon_.store(true);
    if (worker_.joinable())
        worker_.join();
}

std::size_t BackgroundFolderScans::scansRun() const {
    return state_.read([](const State& state) { return state.scansRun; });
}

void answerFoldersInBackground(const std::shared_ptr<FinderSyncDelegate>& delegate,
                               std::shared_ptr<MainQueue> mainQueue, void (*answersChanged)()) {
    // Stops the scans as the module's statics go, at its unloading or the process's end, so that
    // no worker outlives the code it runs.
    struct Kept {
        std::shared_ptr<BackgroundFolderScans> scans;
        ~Kept() {
            if (scans)
                scans->stop();
        }
    };
    static Kept kept;
    auto scans =
        std::make_shared<BackgroundFolderScans>(*delegate, std::move(mainQueue), answersChanged);
    delegate->setFolderAnswerSource(scans);
    kept.scans = std::move(scans);
}

}  // namespace KorvaneFinderSync
