// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include "finder_extension/platform/file_url.h"
#include "finder_extension/platform/folder_stamps.h"
#include "finder_extension/src/folder_answers.h"

namespace KorvaneFinderSync {

// What is known of a folder without reading its entries: its stamps now, and the answer
// remembered for the state they describe.
struct FolderLook {
    std::optional<FolderStamps> stamps;
    std::optional<FolderAnswer> remembered;
};

// A finished scan of a folder, with the stamps read just before its last pass.
struct FolderScanOutcome {
    std::optional<FolderStamps> stamps;
    // False when the folder could not be listed; it then counts as holding hidden items.
    bool listed = false;
    bool hasHiddenItems = false;
    // Ended part way on request: it says nothing of the folder.
    bool abandoned = false;
    // The folder kept changing through the scan: its answer is the latest one read, and the
    // folder is to be scanned again when a menu next asks, whatever its stamps are then.
    bool raced = false;
};

// Where a folder-background menu learns whether its folder holds hidden items. Without one the
// delegate scans on the thread that asks for the menu; a front whose file manager can be told to
// ask again installs one that answers at once and scans elsewhere.
class FolderAnswerSource {
  public:
    virtual ~FolderAnswerSource() = default;
    // Called on the thread that asks for the menu.
    virtual bool folderHasHiddenItems(const FileURL& folder) = 0;
};

}  // namespace KorvaneFinderSync
