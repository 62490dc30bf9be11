// SPDX-License-Identifier: MIT
#pragma once

#include <adwaita.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// What the pages' lists have in common: a boxed list that is rebuilt whole from the
// configuration, and rows that move by buttons or by dragging one onto another.
namespace KorvaneSettings::Rows {

// A preferences group holding a boxed list; the list is given back for filling.
GtkListBox* groupWithList(AdwPreferencesPage* page, const std::string& title,
                          const std::string& description, GtkWidget* headerSuffix);

void clear(GtkListBox* list);

// What a page shows while its list is empty: an icon, a title, what the list is for, and the
// ways to fill it as buttons, the first one suggested.
struct Way {
    std::string label;
    std::function<void()> action;
};
GtkWidget* emptyState(const char* icon, const std::string& title, const std::string& description,
                      const std::vector<Way>& ways);

// A page of a list that may be empty: the preferences page while the list has rows, the empty
// state while it has none.
struct ListPage {
    GtkStack* stack;
    AdwPreferencesPage* page;
    void showList(bool hasRows) const;
};
ListPage listPage(GtkWidget* empty);

// A flat "+" button for a group's header that opens a menu of the ways to add, each a menu item
// labelled as in the empty state.
GtkWidget* addMenu(const std::string& name, const std::vector<Way>& ways);

AdwActionRow* addRow(GtkListBox* list, const std::string& title, const std::string& subtitle);

// Up and down buttons for the row at `index` of `count`, and the row as a drag source and drop
// target; `move(from, to)` is called for either.
void makeMovable(AdwActionRow* row, const std::string& name, std::size_t index, std::size_t count,
                 std::function<void(std::size_t, std::size_t)> move);

GtkWidget* textButton(const std::string& label, std::function<void()> action);

}  // namespace KorvaneSettings::Rows
