// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "finder_extension/platform/menu.h"

// The menu as the terminal shows it, and finding an entry of it again.
namespace KorvaneFinderSync::MenuTree {

// One entry a line: a clickable entry as "[TAG] TITLE", a separator as "---", a submenu parent
// as its bare title with its entries under it, indented by two spaces a level.
std::string print(const PlatformMenu& menu);

// The first clickable entry, in printed order, with that tag / title; for a path, the entry
// whose parents' titles and its own, joined by "/", are the path. nullptr when there is none.
std::shared_ptr<PlatformMenuItem> findByTag(const PlatformMenu& menu, std::int64_t tag);
std::shared_ptr<PlatformMenuItem> findByTitle(const PlatformMenu& menu, const std::string& title);
std::shared_ptr<PlatformMenuItem> findByPath(const PlatformMenu& menu, const std::string& path);

}  // namespace KorvaneFinderSync::MenuTree
