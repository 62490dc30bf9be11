// SPDX-License-Identifier: MIT
#include "finder_extension/src/folder_answers.h"

#include <algorithm>
#include <utility>

namespace KorvaneFinderSync {

FolderAnswers::FolderAnswers(std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 1)) {}

std::optional<FolderAnswer> FolderAnswers::answer(FileSystem& files, const FileURL& folder,
                                                  const Scan& scan) {
    const std::optional<FolderStamps> stamps = files.folderStamps(folder);
    if (auto kept = remembered(folder, stamps))
        return kept;
    std::optional<FolderAnswer> fresh = scan();
    keep(folder, stamps, fresh);
    return fresh;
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

void FolderAnswers::keep(const FileURL& folder, const std::optional<FolderStamps>& stamps,
                         const std::optional<FolderAnswer>& fresh) {
    // Stamps from within a tick of their reading could stay the same through a change that
    // follows, so that folder is scanned again next time rather than trusted.
    const bool trusted = fresh && stamps && stamps->settled();
    state_.update([&](State& state) {
        ++state.scans;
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
        entries.insert_or_assign(folder.path(), Entry{*stamps, *fresh, ++state.uses});
    });
}

std::size_t FolderAnswers::scanCount() const {
    return state_.read([](const State& state) { return state.scans; });
}

}  // namespace KorvaneFinderSync
