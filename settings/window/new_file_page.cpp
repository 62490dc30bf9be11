// SPDX-License-Identifier: MIT
#include <memory>

#include "settings/model/places.h"
#include "settings/model/settings_text.h"
#include "settings/model/template_types.h"
#include "settings/window/chooser_dialog.h"
#include "settings/window/gtk_signals.h"
#include "settings/window/page_rows.h"
#include "settings/window/settings_window.h"

namespace KorvaneSettings {
namespace {

using FinderMenuKit::NewFileType;

// Builds the page that lists the file types of the "new file" menu and the two ways to add one,
// from a template or by hand. The page's widgets are made once, while its rows are rebuilt from
// the configuration by a callback registered with the settings window. Row controls and both ways
// of adding don't touch the rows: they send an edit through change or apply, and the refresh that
// follows shows the result. Rows name their type by its index, so they hold just for the
// configuration they were built from.
std::string templatesFolder() {
    const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_TEMPLATES);
    // GLib gives null when no such folder is configured, and a std::string can't be built from
    // null. The empty string stands for that case in chooseTemplate.
    return folder ? folder : "";
}

// Offers the templates as choices built in the same order as the types, so the chosen index picks
// the type directly. A refused addition is told in a toast.
void chooseTemplate(SettingsWindow& settings) {
    const std::string folder = templatesFolder();
    // Shared with the callback, which may run after this function has returned.
    auto types = std::make_shared<std::vector<NewFileType>>(templateTypes(folder));
    std::vector<Choice> choices;
    for (const auto& type : *types) {
        // The path is read unchecked, so templateTypes has to set one for each type it returns.
        choices.push_back({type.name, *type.templatePath, nullptr, true});
    }
    // Both branches allocate, which lets one g_free below serve either text. The first tells that
    // no folder is set, the second that the folder has no files.
    gchar* empty = folder.empty() ? g_strdup(tr("没有设置模板文件夹（xdg-user-dir TEMPLATES）"))
                                  : g_strdup_printf(tr("模板文件夹“%s”中没有文件"),
                                                    homeRelative(folder, g_get_home_dir()).c_str());
    chooseFrom(settings.window(), tr("从模板添加"), empty, choices,
               [&settings, types](std::size_t index) {
                   NewFileType type = (*types)[index];
                   auto refusal = settings.apply(
                       [&type](EditableConfig& config) { return config.addNewFileType(type); });
                   // The refusal carries a message key, not a text, so it is translated here.
                   if (refusal) {
                       gchar* text = g_strdup_printf(tr("未能添加「%s」：%s"), type.name.c_str(),
                                                     tr(refusal->messageKey.c_str()));
                       settings.toast(text);
                       g_free(text);
                   }
               });
    g_free(empty);
}

// A small form: a name and an extension, refused in place.
void addCustomType(SettingsWindow& settings) {
    GtkWidget* dialog = adw_message_dialog_new(settings.window(), tr("添加自定义文件类型"),
                                               tr("新建的文件是空的，以这个名称和扩展名命名。"));
    GtkWidget* group = adw_preferences_group_new();
    GtkWidget* name = adw_entry_row_new();
    adw_preferences_row_set_title(ADW_PREFERENCES_ROW(name), tr("名称"));
    Signals::name(name, tr("名称"));
    GtkWidget* extension = adw_entry_row_new();
    adw_preferences_row_set_title(ADW_PREFERENCES_ROW(extension), tr("扩展名（不带点）"));
    Signals::name(extension, tr("扩展名（不带点）"));
    GtkWidget* problem = gtk_label_new("");
    gtk_widget_add_css_class(problem, "error");
    gtk_label_set_wrap(GTK_LABEL(problem), TRUE);
    // Hidden until apply refuses the input.
    gtk_widget_set_visible(problem, FALSE);
    adw_preferences_group_add(ADW_PREFERENCES_GROUP(group), name);
    adw_preferences_group_add(ADW_PREFERENCES_GROUP(group), extension);
    adw_preferences_group_add(ADW_PREFERENCES_GROUP(group), problem);
    adw_message_dialog_set_extra_child(ADW_MESSAGE_DIALOG(dialog), group);

    // The form has buttons of its own because a response of the message dialog would close it, and
    // a refused entry has to stay open for correction.
    GtkWidget* cancel = gtk_button_new_with_label(tr("取消"));
    GtkWidget* add = gtk_button_new_with_label(tr("添加"));
    gtk_widget_add_css_class(add, "suggested-action");
    GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_widget_set_halign(buttons, GTK_ALIGN_END);
    gtk_widget_set_margin_top(buttons, 12);
    gtk_box_append(GTK_BOX(buttons), cancel);
    gtk_box_append(GTK_BOX(buttons), add);
    adw_preferences_group_add(ADW_PREFERENCES_GROUP(group), buttons);

    Signals::onClicked(GTK_BUTTON(cancel), [dialog] { gtk_window_destroy(GTK_WINDOW(dialog)); });
    // The handler belongs to a button inside the dialog, so the raw widget pointers it captures go
    // away together with it.
    Signals::onClicked(GTK_BUTTON(add), [&settings, dialog, name, extension, problem] {
        NewFileType type = customType(gtk_editable_get_text(GTK_EDITABLE(name)),
                                      gtk_editable_get_text(GTK_EDITABLE(extension)));
        auto refusal =
            settings.apply([&type](EditableConfig& config) { return config.addNewFileType(type); });
        // No refusal closes the form. A failed save also arrives here as no refusal, since apply
        // has already reported it in a toast.
        if (!refusal) {
            gtk_window_destroy(GTK_WINDOW(dialog));
            return;
        }
        gtk_label_set_text(GTK_LABEL(problem), tr(refusal->messageKey.c_str()));
        gtk_widget_set_visible(problem, TRUE);
        // A refusal that isn't about the extension marks the name. The mark is taken off the other
        // row too: if the extension was refused first and the name on the next try, the red moves
        // from one to the other.
        GtkWidget* wrong = refusal->field == Refusal::Field::extension ? extension : name;
        gtk_widget_add_css_class(wrong, "error");
        gtk_widget_remove_css_class(wrong == name ? extension : name, "error");
    });
    gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace

void addNewFilePage(SettingsWindow& settings, AdwViewStack* stack) {
    // One list feeds both the empty state's buttons and the header menu, which keeps their labels
    // and actions the same.
    const std::vector<Rows::Way> ways = {
        {tr("从模板添加…"), [&settings] { chooseTemplate(settings); }},
        {tr("添加自定义类型…"), [&settings] { addCustomType(settings); }},
    };
    const Rows::ListPage pages =
        Rows::listPage(Rows::emptyState("document-new-symbolic", tr("没有文件类型"),
                                        tr("菜单“新建文件”提供这里列出的文件类型。"), ways));
    GtkListBox* list =
        Rows::groupWithList(pages.page, tr("新建文件"),
                            tr("菜单“新建文件”中提供的文件类型；关掉的类型不会出现在菜单中。"),
                            Rows::addMenu(tr("添加文件类型"), ways));

    // Runs from the window's idle refresh, not from a row's handler, so clearing the list doesn't
    // destroy a control that is still emitting. The ListPage is captured by value; it holds just
    // pointers.
    settings.addRefresh([&settings, list, pages] {
        Rows::clear(list);
        const EditableConfig* editable = settings.editable();
        // A null editable, meaning an unreadable configuration, counts as having no rows.
        pages.showList(editable != nullptr && !editable->config().newFileTypes.empty());
        if (editable == nullptr) {
            return;
        }
        const auto& types = editable->config().newFileTypes;
        for (std::size_t i = 0; i < types.size(); ++i) {
            const NewFileType& type = types[i];
            // Built-in types are titled by a menu text key, added ones by the name they were
            // given.
            const std::string title = type.builtin ? menuText(type.titleKey()) : type.name;
            // Extension "md" gives ".md"; a template adds " · " and its path.
            std::string subtitle =
                type.fileExtension.empty() ? tr("无扩展名") : "." + type.fileExtension;
            if (type.templatePath) {
                subtitle += " · " + homeRelative(*type.templatePath, g_get_home_dir());
            }
            AdwActionRow* row = Rows::addRow(list, title, subtitle);
            GtkWidget* toggle = gtk_switch_new();
            // Set before the handler is connected; the other way round, building an enabled row
            // would itself count as a user's change.
            gtk_switch_set_active(GTK_SWITCH(toggle), type.isEnabled);
            gtk_widget_set_valign(toggle, GTK_ALIGN_CENTER);
            Signals::onActiveChanged(GTK_SWITCH(toggle), [&settings, i](bool on) {
                settings.change(
                    [i, on](EditableConfig& config) { config.setNewFileTypeEnabled(i, on); });
            });
            // Built-in types can be switched off but get no remove button.
            if (!type.builtin) {
                gchar* label = g_strdup_printf(tr("移除「%s」"), title.c_str());
                adw_action_row_add_suffix(
                    row, Signals::iconButton("user-trash-symbolic", label, [&settings, i] {
                        settings.change(
                            [i](EditableConfig& config) { config.removeNewFileType(i); });
                    }));
                g_free(label);
            }
            adw_action_row_add_suffix(row, toggle);
            // Activating the row anywhere flips the switch.
            adw_action_row_set_activatable_widget(row, toggle);
        }
    });

    AdwViewStackPage* stackPage =
        adw_view_stack_add_titled(stack, GTK_WIDGET(pages.stack), "new-file", tr("新建文件"));
    adw_view_stack_page_set_icon_name(stackPage, "document-new-symbolic");
}

}  // namespace KorvaneSettings
