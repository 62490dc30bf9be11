// SPDX-License-Identifier: MIT
#pragma once

#include <adwaita.h>

#include <functional>
#include <string>

// Signal handlers as C++ callables: each is owned by its connection and freed with it, so a
// handler may capture what it needs by value.
namespace KorvaneSettings::Signals {

using Action = std::function<void()>;

void onClicked(GtkButton* button, Action action);
void onChanged(GtkEditable* editable, Action action);
void onActiveChanged(GtkSwitch* toggle, std::function<void(bool)> action);
void onRowActivated(AdwActionRow* row, Action action);
void onResponse(AdwMessageDialog* dialog, std::function<void(const std::string&)> action);

// An icon button with a tooltip that is also its accessible name.
GtkWidget* iconButton(const char* icon, const std::string& label, Action action);

// Gives the widget an accessible name of its own.
void name(GtkWidget* widget, const std::string& label);

// Names the button inside a menu button, the one that offers the click; a name on the menu
// button itself would also name a part that only lists the menu's actions.
void nameMenuButton(GtkMenuButton* button, const std::string& label);

}  // namespace KorvaneSettings::Signals
