#pragma once

#include <adwaita.h>

#include <cstddef>
#include <functional>
#include <string>

// What the pages' lists have in common: a boxed list that is rebuilt whole from the
// configuration, and rows that move by buttons or by dragging one onto another.
namespace KorvaneSettings::Rows {

// A preferences group holding a boxed list; the list is given back for filling.
GtkListBox* groupWithList(AdwPreferencesPage* page, const std::string& title,
                          const std::string& description, GtkWidget* headerSuffix);

void clear(GtkListBox* list);

// A row without entries, saying the list is empty.
void addPlaceholder(GtkListBox* list, const std::string& text);

AdwActionRow* addRow(GtkListBox* list, const std::string& title, const std::string& subtitle);

// Up and down buttons for the row at `index` of `count`, and the row as a drag source and drop
// target; `move(from, to)` is called for either.
void makeMovable(AdwActionRow* row, const std::string& name, std::size_t index, std::size_t count,
                 std::function<void(std::size_t, std::size_t)> move);

// A box of buttons for the header of a group.
GtkWidget* buttonBox();
GtkWidget* textButton(const std::string& label, std::function<void()> action);

}  // namespace KorvaneSettings::Rows
