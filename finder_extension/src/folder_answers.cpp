// SPDX-License-Identifier: MIT
#include "finder_extension/src/folder_answers.h"

#include <algorithm>
#include <utility>

namespace KorvaneFinderSync {

FolderAnswers::FolderAnswers(std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 1)) {}

std::optional<FolderAnswer> FolderAnswers::answer(FileSystem& files, const FileURL& folder,
                                                  const Read& read) {
    if (auto kept = remembered(folder, files.folderStamps(folder)))
        return kept;
    return scan(files, folder, read).answer;
}

std::optional<FolderAnswer> FolderAnswers::remembered(const FileURL& folder,
                                                      const std::optional<FolderStamps>& stamps) {
    if (!stamps)
        return std::nullopt;
    return state_.update([&](State& state) -> std::optional<FolderAnswer> {
        const auto found = state.entries.find(folder.path());
        if (found == state.entries.end() || !found->second.stamps.sameStateAs(*stamps))
            return std::nullopt;
        found->second.lastUse = ++state.uses;
        return found->second.answer;
    });
}

FolderScan FolderAnswers::scan(FileSystem& files, const FileURL& folder, const Read& read,
                               const ChangeNoted& changeNoted) {
    FolderScan scan;
    for (std::size_t pass = 1;; ++pass) {
        scan.stamps = files.folderStamps(folder);
        FolderReading reading = read();
        state_.update([](State& state) { ++state.scans; });
        if (reading.abandoned) {
            scan.abandoned = true;
            return scan;
        }
        scan.answer = reading.answer;
        // A change while the entries are read can leave the pass with a mixture of the two
        // states: the ".hidden" list read before it was written, or the entries of a folder
        // that has since been moved away from the path.
        const std::optional<FolderStamps> after = files.folderStamps(folder);
        const bool held =
            scan.stamps && after ? scan.stamps->sameStateAs(*after) : !scan.stamps && !after;
        const bool noted = changeNoted && changeNoted();
        scan.raced = noted || !held;
        if (!scan.raced || pass == maxPasses)
            break;
    }
    keep(folder, scan);
    return scan;
}

void FolderAnswers::keep(const FileURL& folder, const FolderScan& scan) {
    // Stamps from within a tick of their reading could stay the same through a change that
    // follows, so that folder is scanned again next time rather than trusted.
    const bool trusted = scan.answer && !scan.raced && scan.stamps && scan.stamps->settled();
    state_.update([&](State& state) {
        if (!trusted) {
            state.entries.erase(folder.path());
            return;
        }
        auto& entries = state.entries;
        if (entries.size() >= capacity_ && entries.find(folder.path()) == entries.end()) {
            const auto oldest = std::min_element(
                entries.begin(), entries.end(),
                [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
            entries.erase(oldest);
        }
        entries.insert_or_assign(folder.path(), Entry{*scan.stamps, *scan.answer, ++state.uses});
    });
}

std::size_t FolderAnswers::scanCount() const {
    return state_.read([](const State& state) { return state.scans; });
}

}  // namespace KorvaneFinderSync
