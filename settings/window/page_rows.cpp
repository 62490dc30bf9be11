// SPDX-License-Identifier: MIT
#include "settings/window/page_rows.h"

#include "settings/model/settings_text.h"
#include "settings/window/gtk_signals.h"

namespace KorvaneSettings::Rows {

// Supplies the building blocks for pages that show a list: the boxed group, the empty state, the
// add menu, and rows that can be moved. A page makes its empty state first, wraps it with
// listPage, and puts a group on the preferences page it gets back. On each refresh it clears the
// list, adds rows again and calls showList to pick the visible half. Callbacks are copied into the
// widgets that use them, so the caller's own copies may go.
GtkListBox* groupWithList(AdwPreferencesPage* page, const std::string& title,
                          const std::string& description, GtkWidget* headerSuffix) {
    GtkWidget* group = adw_preferences_group_new();
    // Empty texts and a null suffix leave that part of the group unset.
    if (!title.empty()) {
        adw_preferences_group_set_title(ADW_PREFERENCES_GROUP(group), title.c_str());
    }
    if (!description.empty()) {
        adw_preferences_group_set_description(ADW_PREFERENCES_GROUP(group), description.c_str());
    }
    if (headerSuffix != nullptr) {
        adw_preferences_group_set_header_suffix(ADW_PREFERENCES_GROUP(group), headerSuffix);
    }
    GtkWidget* list = gtk_list_box_new();
    // Rows act through their controls and activation, so none is kept selected.
    gtk_list_box_set_selection_mode(GTK_LIST_BOX(list), GTK_SELECTION_NONE);
    gtk_widget_add_css_class(list, "boxed-list");
    adw_preferences_group_add(ADW_PREFERENCES_GROUP(group), list);
    adw_preferences_page_add(page, ADW_PREFERENCES_GROUP(group));
    return GTK_LIST_BOX(list);
}

void clear(GtkListBox* list) {
    // The first child is fetched anew each time because removal shifts the list; an empty list
    // ends the loop at once.
    while (GtkWidget* child = gtk_widget_get_first_child(GTK_WIDGET(list))) {
        gtk_list_box_remove(list, child);
    }
}

GtkWidget* emptyState(const char* icon, const std::string& title, const std::string& description,
                      const std::vector<Way>& ways) {
    GtkWidget* status = adw_status_page_new();
    adw_status_page_set_icon_name(ADW_STATUS_PAGE(status), icon);
    adw_status_page_set_title(ADW_STATUS_PAGE(status), title.c_str());
    if (!description.empty()) {
        adw_status_page_set_description(ADW_STATUS_PAGE(status), description.c_str());
    }
    // With no ways, the status page is returned without an empty button box.
    if (ways.empty()) {
        return status;
    }
    GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_VERTICAL, 12);
    gtk_widget_set_halign(buttons, GTK_ALIGN_CENTER);
    for (std::size_t i = 0; i < ways.size(); ++i) {
        // The action is copied, since ways is the caller's and addMenu may be given the same list.
        GtkWidget* button = textButton(ways[i].label, ways[i].action);
        gtk_widget_add_css_class(button, "pill");
        if (i == 0) {
            gtk_widget_add_css_class(button, "suggested-action");
        }
        gtk_box_append(GTK_BOX(buttons), button);
    }
    adw_status_page_set_child(ADW_STATUS_PAGE(status), buttons);
    return status;
}

void ListPage::showList(bool hasRows) const {
    // The names must match those given in listPage.
    gtk_stack_set_visible_child_name(stack, hasRows ? "list" : "empty");
}

// The stack takes the empty widget as its child. "list" is added first and is therefore what shows
// until showList is called.
ListPage listPage(GtkWidget* empty) {
    GtkWidget* stack = gtk_stack_new();
    GtkWidget* page = adw_preferences_page_new();
    gtk_stack_add_named(GTK_STACK(stack), page, "list");
    gtk_stack_add_named(GTK_STACK(stack), empty, "empty");
    return {GTK_STACK(stack), ADW_PREFERENCES_PAGE(page)};
}

namespace {

// A copy of the ways that all actions of one menu share; the menu button owns it.
struct MenuContext {
    std::vector<Way> ways;
};

}  // namespace

// Makes one action for each way, named by its index, and a menu item that refers to it. The action
// handler finds its way again from the name.
GtkWidget* addMenu(const std::string& name, const std::vector<Way>& ways) {
    // The menu's actions live on the button itself, so each page's menu is its own.
    GSimpleActionGroup* group = g_simple_action_group_new();
    GMenu* menu = g_menu_new();
    auto* context = new MenuContext{ways};
    for (std::size_t i = 0; i < ways.size(); ++i) {
        const std::string action = "way" + std::to_string(i);
        GSimpleAction* simple = g_simple_action_new(action.c_str(), nullptr);
        // No destroy notify here: the context is shared, and a delete per action would free it
        // several times.
        g_signal_connect(simple, "activate",
                         G_CALLBACK(+[](GSimpleAction* self, GVariant*, gpointer data) {
                             // "way2" without its first three characters is "2", which selects
                             // ways[2]. The prefix length and the name built above have to agree.
                             const std::string named = g_action_get_name(G_ACTION(self));
                             auto* ways = &static_cast<MenuContext*>(data)->ways;
                             (*ways)[std::stoul(named.substr(3))].action();
                         }),
                         context);
        // The group takes its own reference, so the local one is dropped next.
        g_action_map_add_action(G_ACTION_MAP(group), G_ACTION(simple));
        g_object_unref(simple);
        // "add." is the prefix under which the group is inserted below; item 0 refers to
        // "add.way0".
        g_menu_append(menu, ways[i].label.c_str(), ("add." + action).c_str());
    }
    GtkWidget* button = gtk_menu_button_new();
    gtk_menu_button_set_icon_name(GTK_MENU_BUTTON(button), "list-add-symbolic");
    gtk_menu_button_set_has_frame(GTK_MENU_BUTTON(button), FALSE);
    gtk_menu_button_set_menu_model(GTK_MENU_BUTTON(button), G_MENU_MODEL(menu));
    gtk_widget_set_valign(button, GTK_ALIGN_CENTER);
    gtk_widget_set_tooltip_text(button, name.c_str());
    Signals::nameMenuButton(GTK_MENU_BUTTON(button), name);
    gtk_widget_insert_action_group(button, "add", G_ACTION_GROUP(group));
    // Ties the context's lifetime to the button, which frees it when finalized.
    g_object_set_data_full(
        G_OBJECT(button), "kv-ways", context,
        +[](gpointer data) { delete static_cast<MenuContext*>(data); });
    g_object_unref(group);
    g_object_unref(menu);
    return button;
}

AdwActionRow* addRow(GtkListBox* list, const std::string& title, const std::string& subtitle) {
    GtkWidget* row = adw_action_row_new();
    // Titles are the user's own text; markup in them must show as it is.
    adw_preferences_row_set_use_markup(ADW_PREFERENCES_ROW(row), FALSE);
    adw_preferences_row_set_title(ADW_PREFERENCES_ROW(row), title.c_str());
    // An empty subtitle is left unset.
    if (!subtitle.empty()) {
        adw_action_row_set_subtitle(ADW_ACTION_ROW(row), subtitle.c_str());
    }
    gtk_list_box_append(list, row);
    return ADW_ACTION_ROW(row);
}

namespace {

// What a drop needs to know: the index of the row it lands on, and the callback. The drop signal's
// closure owns it.
struct DropContext {
    std::size_t index;
    std::function<void(std::size_t, std::size_t)> move;
};

}  // namespace

// The index and count are fixed when the row is built, so a move must be followed by a rebuild of
// the rows.
void makeMovable(AdwActionRow* row, const std::string& name, std::size_t index, std::size_t count,
                 std::function<void(std::size_t, std::size_t)> move) {
    GtkWidget* handle = gtk_image_new_from_icon_name("list-drag-handle-symbolic");
    gtk_widget_add_css_class(handle, "dim-label");
    adw_action_row_add_prefix(row, handle);

    gchar* up = g_strdup_printf(tr("上移「%s」"), name.c_str());
    gchar* down = g_strdup_printf(tr("下移「%s」"), name.c_str());
    // For index 0 the subtraction would wrap around; the button is made insensitive for that row
    // below.
    GtkWidget* upButton =
        Signals::iconButton("go-up-symbolic", up, [move, index] { move(index, index - 1); });
    GtkWidget* downButton =
        Signals::iconButton("go-down-symbolic", down, [move, index] { move(index, index + 1); });
    // iconButton took the labels as strings of its own, so both can be freed.
    g_free(up);
    g_free(down);
    gtk_widget_set_sensitive(upButton, index > 0);
    // In a list of 3, index 2 gives 3 < 3 and the last row can't go down. Adding to the index
    // avoids count - 1, which would wrap for a count of zero.
    gtk_widget_set_sensitive(downButton, index + 1 < count);
    adw_action_row_add_suffix(row, upButton);
    adw_action_row_add_suffix(row, downButton);

    GtkDragSource* source = gtk_drag_source_new();
    gtk_drag_source_set_actions(source, GDK_ACTION_MOVE);
    GValue value = G_VALUE_INIT;
    g_value_init(&value, G_TYPE_UINT);
    // The drag carries the source row's index as an unsigned integer, the same type the drop
    // target accepts.
    g_value_set_uint(&value, static_cast<guint>(index));
    GdkContentProvider* content = gdk_content_provider_new_for_value(&value);
    g_value_unset(&value);
    gtk_drag_source_set_content(source, content);
    // The drag source holds its own reference to the provider, while the controllers themselves
    // are handed over to the row.
    g_object_unref(content);
    gtk_widget_add_controller(GTK_WIDGET(row), GTK_EVENT_CONTROLLER(source));

    GtkDropTarget* target = gtk_drop_target_new(G_TYPE_UINT, GDK_ACTION_MOVE);
    g_signal_connect_data(
        target, "drop",
        G_CALLBACK(
            +[](GtkDropTarget*, const GValue* dropped, double, double, gpointer data) -> gboolean {
                auto* context = static_cast<DropContext*>(data);
                // Dragging row 0 onto row 2 calls move(0, 2). A drop on the row itself calls move
                // with two equal indexes.
                context->move(g_value_get_uint(dropped), context->index);
                return TRUE;
            }),
        new DropContext{index, std::move(move)},
        +[](gpointer data, GClosure*) { delete static_cast<DropContext*>(data); }, GConnectFlags{});
    gtk_widget_add_controller(GTK_WIDGET(row), GTK_EVENT_CONTROLLER(target));
}

GtkWidget* textButton(const std::string& label, std::function<void()> action) {
    GtkWidget* button = gtk_button_new_with_label(label.c_str());
    Signals::onClicked(GTK_BUTTON(button), std::move(action));
    return button;
}

}  // namespace KorvaneSettings::Rows
