// SPDX-License-Identifier: MIT
#include "settings/window/chooser_dialog.h"

#include <memory>

#include "settings/model/settings_text.h"
#include "settings/window/gtk_signals.h"
#include "settings/window/page_rows.h"

namespace KorvaneSettings {

// Builds a modal window that lists the choices, each with an Add button, and reports the one
// picked. The call returns as soon as the window is shown; the pick comes later through picked, as
// a position in choices, and the window is destroyed before that. Closing the window from its
// title bar calls nothing. With no choices, the empty text is shown and picked is dropped.
void chooseFrom(GtkWindow* parent, const std::string& title, const std::string& emptyText,
                const std::vector<Choice>& choices, std::function<void(std::size_t)> picked) {
    GtkWidget* dialog = adw_window_new();
    gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
    gtk_window_set_transient_for(GTK_WINDOW(dialog), parent);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_default_size(GTK_WINDOW(dialog), 460, 520);

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget* header = adw_header_bar_new();
    gtk_box_append(GTK_BOX(box), header);
    adw_window_set_content(ADW_WINDOW(dialog), box);
    if (choices.empty()) {
        GtkWidget* empty = Rows::emptyState("edit-find-symbolic", emptyText, "", {});
        gtk_widget_set_vexpand(empty, TRUE);
        gtk_box_append(GTK_BOX(box), empty);
        gtk_window_present(GTK_WINDOW(dialog));
        return;
    }
    GtkWidget* page = adw_preferences_page_new();
    gtk_widget_set_vexpand(page, TRUE);
    gtk_box_append(GTK_BOX(box), page);
    // The window's title already says what the list is; the group needs no title of its own.
    GtkListBox* list = Rows::groupWithList(ADW_PREFERENCES_PAGE(page), "", "", nullptr);
    // The row handlers share one copy of the callback, which has to outlast this call. They hold
    // an index, not a Choice, so choices need only live until the return.
    auto shared = std::make_shared<std::function<void(std::size_t)>>(std::move(picked));
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const Choice& choice = choices[i];
        AdwActionRow* row = Rows::addRow(list, choice.title, choice.subtitle);
        if (choice.icon != nullptr) {
            GtkWidget* image = gtk_image_new_from_gicon(choice.icon);
            gtk_image_set_icon_size(GTK_IMAGE(image), GTK_ICON_SIZE_LARGE);
            adw_action_row_add_prefix(row, image);
        }
        // An insensitive row also disables the Add button inside it, so an unavailable entry can
        // be seen but not picked.
        gtk_widget_set_sensitive(GTK_WIDGET(row), choice.available);
        GtkWidget* add = gtk_button_new_with_label(tr("添加"));
        gtk_widget_set_valign(add, GTK_ALIGN_CENTER);
        // The visible text is the same on each button, so the name set here adds the entry's
        // title.
        gchar* label = g_strdup_printf(tr("添加「%s」"), choice.title.c_str());
        Signals::name(add, label);
        g_free(label);
        Signals::onClicked(GTK_BUTTON(add), [dialog, shared, i] {
            gtk_window_destroy(GTK_WINDOW(dialog));
            (*shared)(i);
        });
        adw_action_row_add_suffix(row, add);
    }
    gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace KorvaneSettings
