// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "finder_extension/platform/file_url.h"
#include "finder_extension/src/finder_sync_delegate.h"
#include "fronts/common/file_manager_window.h"

namespace KorvaneFinderSync {

inline constexpr MenuKind itemsMenuKind = 0;
inline constexpr MenuKind containerMenuKind = 1;

// What the file manager handed over for one menu request, in the extension's terms. No file
// manager offers a selection query of its own, so this is also what a click on that menu acts on.
struct FrontRequest {
    MenuKind kind = itemsMenuKind;
    std::vector<FileURL> selection;
    std::optional<FileURL> target;
    // The window it came from, where the file manager says; null where it does not.
    std::shared_ptr<FileManagerWindow> window;
};

// Turns the locations of one request into a FrontRequest, or into no menu as soon as one of
// them is not a local path inside the published directories.
//
// GNOME Files asks on every selection change, with the whole selection, so the builder checks every
// location (cheaply, on the raw path) but converts only the first maxSelectedPaths + 1: one more
// than the extension keeps is what tells it that the selection was cut.
class FrontRequestBuilder {
  public:
    FrontRequestBuilder(MenuKind kind, std::vector<std::string> directoryPaths);

    // A selected item, by its local path or nullptr when it has none. Returns false once the
    // request can have no menu; later calls change nothing.
    bool addItem(const char* path, bool isDirectory);
    // The folder a background menu is about.
    bool setFolder(const char* path);

    // The request; nothing when a location was refused, or when there is nothing to act on (an
    // items menu without items, a background menu without its folder).
    std::optional<FrontRequest> finish() &&;

  private:
    bool accepts(const char* path) const;

    FrontRequest request_;
    std::vector<std::string> directoryPaths_;
    std::size_t itemCount_ = 0;
    bool refused_ = false;
};

}  // namespace KorvaneFinderSync
