// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <string>

namespace KorvaneFinderSync {

// A menu entry's title as the text of a QAction: Qt reads a single `&` as the mark of the next
// letter's accelerator, so every `&` of the title (a file name's, an application's) is doubled
// to show as itself.
QString menuText(const std::string& title);

}  // namespace KorvaneFinderSync
