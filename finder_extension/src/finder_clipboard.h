// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "finder_extension/platform/file_url.h"
#include "finder_extension/platform/pasteboard.h"

namespace KorvaneFinderSync::FinderClipboard {

// One item per URL holding its file URL; the first also holds every path, one per line, as
// text. An empty list leaves the pasteboard as it was.
void copyPaths(Pasteboard& pasteboard, const std::vector<FileURL>& urls);

// One item holding every file name, one per line. An empty list leaves the pasteboard as it was.
void copyFileNames(Pasteboard& pasteboard, const std::vector<FileURL>& urls);

}  // namespace KorvaneFinderSync::FinderClipboard
