// SPDX-License-Identifier: MIT
#include "settings/window/gtk_signals.h"

namespace KorvaneSettings::Signals {
namespace {

// Attaches C++ callables to GTK and libadwaita signals and gives controls accessible names. A
// typed function such as onClicked hands connect a captureless trampoline, which casts the user
// data back to the callable and runs it. connect puts the callable on the heap and lets the
// closure delete it. iconButton uses both halves, through onClicked and name.
template <class Callable>
void connect(gpointer instance, const char* signal, GCallback callback, Callable callable) {
    // The trampoline's cast must name the very type deduced for Callable, since the void pointer
    // carries no type to check against.
    g_signal_connect_data(
        instance, signal, callback, new Callable(std::move(callable)),
        +[](gpointer data, GClosure*) { delete static_cast<Callable*>(data); }, GConnectFlags{});
}

}  // namespace

void onClicked(GtkButton* button, Action action) {
    connect(button, "clicked",
            G_CALLBACK(+[](GtkButton*, gpointer data) { (*static_cast<Action*>(data))(); }),
            std::move(action));
}

// The handler is given no text and reads the editable itself; GTK also emits this signal when code
// sets the text.
void onChanged(GtkEditable* editable, Action action) {
    connect(editable, "changed",
            G_CALLBACK(+[](GtkEditable*, gpointer data) { (*static_cast<Action*>(data))(); }),
            std::move(action));
}

void onActiveChanged(GtkSwitch* toggle, std::function<void(bool)> action) {
    using Handler = std::function<void(bool)>;
    // This is a property notification, so gtk_switch_set_active fires it too when it changes the
    // state. The new state is read back from the switch.
    connect(toggle, "notify::active", G_CALLBACK(+[](GObject* object, GParamSpec*, gpointer data) {
                (*static_cast<Handler*>(data))(gtk_switch_get_active(GTK_SWITCH(object)));
            }),
            std::move(action));
}

void onRowActivated(AdwActionRow* row, Action action) {
    connect(row, "activated",
            G_CALLBACK(+[](AdwActionRow*, gpointer data) { (*static_cast<Action*>(data))(); }),
            std::move(action));
}

void onResponse(AdwMessageDialog* dialog, std::function<void(const std::string&)> action) {
    using Handler = std::function<void(const std::string&)>;
    connect(dialog, "response",
            G_CALLBACK(+[](AdwMessageDialog*, const char* response, gpointer data) {
                (*static_cast<Handler*>(data))(response);
            }),
            std::move(action));
}

GtkWidget* iconButton(const char* icon, const std::string& label, Action action) {
    GtkWidget* button = gtk_button_new_from_icon_name(icon);
    gtk_widget_set_tooltip_text(button, label.c_str());
    gtk_widget_set_valign(button, GTK_ALIGN_CENTER);
    gtk_widget_add_css_class(button, "flat");
    name(button, label);
    onClicked(GTK_BUTTON(button), std::move(action));
    return button;
}

void name(GtkWidget* widget, const std::string& label) {
    // A button with a text is labelled by it from GTK 4.18 on, and that relation would hide the
    // fuller name given here ("Add" for every row).
    gtk_accessible_reset_relation(GTK_ACCESSIBLE(widget), GTK_ACCESSIBLE_RELATION_LABELLED_BY);
    // The property list is variadic and ends at -1.
    gtk_accessible_update_property(GTK_ACCESSIBLE(widget), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                   label.c_str(), -1);
}

void nameMenuButton(GtkMenuButton* button, const std::string& label) {
    // Without a child the name goes to the menu button itself.
    GtkWidget* inner = gtk_widget_get_first_child(GTK_WIDGET(button));
    name(inner != nullptr ? inner : GTK_WIDGET(button), label);
}

}  // namespace KorvaneSettings::Signals
