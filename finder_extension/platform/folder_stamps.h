// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

#include "finder_extension/platform/file_identity.h"

namespace KorvaneFinderSync {

// What tells one state of a folder from the next without listing it: the folder's own identity
// (an entry added, removed or renamed changes its times) and that of the ".hidden" file in it
// (edited in place, replaced or removed). Stamps are only as fine as the file system's clock,
// so they also say when they were taken and how coarse that clock is.
struct FolderStamps {
    FileIdentity folder;
    std::optional<FileIdentity> hiddenList;  // nothing when the folder has no ".hidden"
    // The file system's clock just before the stamps were read.
    std::int64_t takenAtNs = 0;
    // How far apart two changes may be and still get the same stamp.
    std::int64_t tickNs = 0;

    // Same folder, same contents as far as the stamps can tell.
    bool sameStateAs(const FolderStamps& other) const {
        return folder == other.folder && hiddenList == other.hiddenList;
    }

    // A stamp within a tick of the moment it was read (or later, from a clock ahead of ours)
    // may be shared by a change that comes after the read, so an answer worked out from such a
    // folder cannot be told from a stale one the next time.
    bool settled() const {
        const auto old = [this](const FileIdentity& identity) {
            const std::int64_t limit = takenAtNs - tickNs;
            return identity.changeTimeNs < limit && identity.modificationTimeNs < limit;
        };
        return old(folder) && (!hiddenList || old(*hiddenList));
    }
};

}  // namespace KorvaneFinderSync
