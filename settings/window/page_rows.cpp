#include "settings/window/page_rows.h"

#include "settings/model/settings_text.h"
#include "settings/window/gtk_signals.h"

namespace KorvaneSettings::Rows {

GtkListBox* groupWithList(AdwPreferencesPage* page, const std::string& title,
                          const std::string& description, GtkWidget* headerSuffix) {
    GtkWidget* group = adw_preferences_group_new();
    adw_preferences_group_set_title(ADW_PREFERENCES_GROUP(group), title.c_str());
    if (!description.empty()) {
        adw_preferences_group_set_description(ADW_PREFERENCES_GROUP(group), description.c_str());
    }
    if (headerSuffix != nullptr) {
        adw_preferences_group_set_header_suffix(ADW_PREFERENCES_GROUP(group), headerSuffix);
    }
    GtkWidget* list = gtk_list_box_new();
    gtk_list_box_set_selection_mode(GTK_LIST_BOX(list), GTK_SELECTION_NONE);
    gtk_widget_add_css_class(list, "boxed-list");
    adw_preferences_group_add(ADW_PREFERENCES_GROUP(group), list);
    adw_preferences_page_add(page, ADW_PREFERENCES_GROUP(group));
    return GTK_LIST_BOX(list);
}

void clear(GtkListBox* list) {
    while (GtkWidget* child = gtk_widget_get_first_child(GTK_WIDGET(list))) {
        gtk_list_box_remove(list, child);
    }
}

void addPlaceholder(GtkListBox* list, const std::string& text) {
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_widget_add_css_class(label, "dim-label");
    gtk_widget_set_margin_top(label, 18);
    gtk_widget_set_margin_bottom(label, 18);
    gtk_label_set_wrap(GTK_LABEL(label), TRUE);
    gtk_list_box_append(list, label);
    gtk_list_box_row_set_activatable(GTK_LIST_BOX_ROW(gtk_widget_get_last_child(GTK_WIDGET(list))),
                                     FALSE);
}

AdwActionRow* addRow(GtkListBox* list, const std::string& title, const std::string& subtitle) {
    GtkWidget* row = adw_action_row_new();
    // Titles are the user's own text; markup in them must show as it is.
    adw_preferences_row_set_use_markup(ADW_PREFERENCES_ROW(row), FALSE);
    adw_preferences_row_set_title(ADW_PREFERENCES_ROW(row), title.c_str());
    if (!subtitle.empty()) {
        adw_action_row_set_subtitle(ADW_ACTION_ROW(row), subtitle.c_str());
    }
    gtk_list_box_append(list, row);
    return ADW_ACTION_ROW(row);
}

namespace {

struct DropContext {
    std::size_t index;
    std::function<void(std::size_t, std::size_t)> move;
};

}  // namespace

void makeMovable(AdwActionRow* row, const std::string& name, std::size_t index, std::size_t count,
                 std::function<void(std::size_t, std::size_t)> move) {
    GtkWidget* handle = gtk_image_new_from_icon_name("list-drag-handle-symbolic");
    gtk_widget_add_css_class(handle, "dim-label");
    adw_action_row_add_prefix(row, handle);

    gchar* up = g_strdup_printf(tr("上移「%s」"), name.c_str());
    gchar* down = g_strdup_printf(tr("下移「%s」"), name.c_str());
    GtkWidget* upButton =
        Signals::iconButton("go-up-symbolic", up, [move, index] { move(index, index - 1); });
    GtkWidget* downButton =
        Signals::iconButton("go-down-symbolic", down, [move, index] { move(index, index + 1); });
    g_free(up);
    g_free(down);
    gtk_widget_set_sensitive(upButton, index > 0);
    gtk_widget_set_sensitive(downButton, index + 1 < count);
    adw_action_row_add_suffix(row, upButton);
    adw_action_row_add_suffix(row, downButton);

    GtkDragSource* source = gtk_drag_source_new();
    gtk_drag_source_set_actions(source, GDK_ACTION_MOVE);
    GValue value = G_VALUE_INIT;
    g_value_init(&value, G_TYPE_UINT);
    g_value_set_uint(&value, static_cast<guint>(index));
    GdkContentProvider* content = gdk_content_provider_new_for_value(&value);
    g_value_unset(&value);
    gtk_drag_source_set_content(source, content);
    g_object_unref(content);
    gtk_widget_add_controller(GTK_WIDGET(row), GTK_EVENT_CONTROLLER(source));

    GtkDropTarget* target = gtk_drop_target_new(G_TYPE_UINT, GDK_ACTION_MOVE);
    g_signal_connect_data(
        target, "drop",
        G_CALLBACK(
            +[](GtkDropTarget*, const GValue* dropped, double, double, gpointer data) -> gboolean {
                auto* context = static_cast<DropContext*>(data);
                context->move(g_value_get_uint(dropped), context->index);
                return TRUE;
            }),
        new DropContext{index, std::move(move)},
        +[](gpointer data, GClosure*) { delete static_cast<DropContext*>(data); }, GConnectFlags{});
    gtk_widget_add_controller(GTK_WIDGET(row), GTK_EVENT_CONTROLLER(target));
}

GtkWidget* buttonBox() {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_widget_set_valign(box, GTK_ALIGN_CENTER);
    return box;
}

GtkWidget* textButton(const std::string& label, std::function<void()> action) {
    GtkWidget* button = gtk_button_new_with_label(label.c_str());
    Signals::onClicked(GTK_BUTTON(button), std::move(action));
    return button;
}

}  // namespace KorvaneSettings::Rows
