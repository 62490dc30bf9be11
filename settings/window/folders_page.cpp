// SPDX-License-Identifier: MIT
#include "menu_kit/files/finder_placeholder.h"
#include "menu_kit/text/posix_path.h"
#include "settings/model/places.h"
#include "settings/model/settings_text.h"
#include "settings/window/gtk_signals.h"
#include "settings/window/page_rows.h"
#include "settings/window/settings_window.h"

namespace KorvaneSettings {
namespace {

using FinderMenuKit::CommonDirectory;

// Builds the settings page for the common folders: a list that can be reordered, renamed and
// trimmed, a way to add a folder and one to restore the standard set. Edits go through settings,
// as functions applied to an EditableConfig; adding and renaming use apply and look at its
// refusal, the others use change. The rows are redrawn by the callback given to addRefresh, which
// clears the list and builds it anew from the config. chooseFolder and rename return while their
// dialogs are still open and do their work in signal handlers, so settings must outlive those
// dialogs.
void showRefusal(SettingsWindow& settings, const EditOutcome& refusal, const std::string& name) {
    if (refusal) {
        gchar* text = g_strdup_printf(tr("未能添加「%s」：%s"), name.c_str(),
                                      tr(refusal->messageKey.c_str()));
        settings.toast(text);
        g_free(text);
    }
}

void chooseFolder(SettingsWindow& settings) {
    GtkWidget* chooser = gtk_file_chooser_dialog_new(
        tr("添加常用文件夹"), settings.window(), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, tr("取消"),
        GTK_RESPONSE_CANCEL, tr("添加"), GTK_RESPONSE_ACCEPT, nullptr);
    gtk_window_set_modal(GTK_WINDOW(chooser), TRUE);
    // The handler is a plain C callback and can't capture, so settings travels as the data
    // pointer.
    g_signal_connect(
        chooser, "response", G_CALLBACK(+[](GtkDialog* dialog, int response, gpointer data) {
            auto& settings = *static_cast<SettingsWindow*>(data);
            if (response == GTK_RESPONSE_ACCEPT) {
                GFile* file = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog));
                // g_file_get_path gives null for a location with no local path; such a choice adds
                // nothing and the dialog just closes.
                char* path = file ? g_file_get_path(file) : nullptr;
                if (path != nullptr) {
                    CommonDirectory directory;
                    directory.id = FinderMenuKit::UUID::random();
                    // Slashes are stripped before the name is taken, so /home/me/Work/ is stored
                    // as /home/me/Work and named Work.
                    directory.path = FinderMenuKit::PosixPath::withoutTrailingSlashes(path);
                    directory.name =
                        FinderMenuKit::FinderPlaceholder::lastComponent(directory.path);
                    directory.symbol = "folder";
                    showRefusal(settings, settings.apply([&directory](EditableConfig& config) {
                        return config.addDirectory(directory);
                    }),
                                directory.name);
                }
                // g_free accepts null but g_object_unref doesn't, hence the check on file alone.
                g_free(path);
                if (file)
                    g_object_unref(file);
            }
            // A GtkDialog doesn't close by itself on a response, so this runs for accept and
            // cancel alike.
            gtk_window_destroy(GTK_WINDOW(dialog));
        }),
        &settings);
    gtk_window_present(GTK_WINDOW(chooser));
}

// Changes the shown name of one folder; the path appears in the dialog to tell the user which one
// it is and is not edited. index picks the entry to change, while directory is used just to fill
// the dialog.
void rename(SettingsWindow& settings, std::size_t index, const CommonDirectory& directory) {
    GtkWidget* dialog =
        adw_message_dialog_new(settings.window(), tr("重命名文件夹"),
                               homeRelative(directory.path, g_get_home_dir()).c_str());
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    GtkWidget* entry = gtk_entry_new();
    gtk_editable_set_text(GTK_EDITABLE(entry), directory.name.c_str());
    Signals::name(entry, tr("名称"));
    GtkWidget* problem = gtk_label_new("");
    gtk_widget_add_css_class(problem, "error");
    gtk_widget_set_visible(problem, FALSE);
    gtk_box_append(GTK_BOX(box), entry);
    gtk_box_append(GTK_BOX(box), problem);
    adw_message_dialog_set_extra_child(ADW_MESSAGE_DIALOG(dialog), box);
    adw_message_dialog_add_responses(ADW_MESSAGE_DIALOG(dialog), "cancel", tr("取消"), "rename",
                                     tr("重命名"), nullptr);
    adw_message_dialog_set_response_appearance(ADW_MESSAGE_DIALOG(dialog), "rename",
                                               ADW_RESPONSE_SUGGESTED);
    adw_message_dialog_set_default_response(ADW_MESSAGE_DIALOG(dialog), "rename");
    // Closing the window counts as cancel, which has no handler here, so the config is left alone.
    adw_message_dialog_set_close_response(ADW_MESSAGE_DIALOG(dialog), "cancel");
    // A refused name keeps the dialog open with the reason under the entry.
    auto tryRename = [&settings, index, dialog, entry, problem]() {
        const std::string name = gtk_editable_get_text(GTK_EDITABLE(entry));
        // An empty outcome means the name was taken and the dialog can go; a refusal carries the
        // key of the message for the label.
        auto refusal = settings.apply(
            [&](EditableConfig& config) { return config.renameDirectory(index, name); });
        if (!refusal) {
            gtk_window_destroy(GTK_WINDOW(dialog));
            return;
        }
        gtk_label_set_text(GTK_LABEL(problem), tr(refusal->messageKey.c_str()));
        gtk_widget_set_visible(problem, TRUE);
        gtk_widget_add_css_class(entry, "error");
    };
    // Typing takes back the mark and the message of the last refusal.
    Signals::onChanged(GTK_EDITABLE(entry), [entry, problem] {
        gtk_widget_remove_css_class(entry, "error");
        gtk_widget_set_visible(problem, FALSE);
    });
    // AdwMessageDialog closes on every response; "rename" is handled before it can.
    g_signal_connect_data(
        dialog, "response::rename",
        G_CALLBACK(+[](AdwMessageDialog* self, const char*, gpointer data) {
            g_signal_stop_emission_by_name(self, "response");
            (*static_cast<std::function<void()>*>(data))();
        }),
        new std::function<void()>(tryRename),
        +[](gpointer data, GClosure*) { delete static_cast<std::function<void()>*>(data); },
        GConnectFlags{});
    // Enter in the entry sends the same response as the button, so both end in tryRename. The
    // swapped connection is what makes the dialog, not the entry, the callback's first argument.
    g_signal_connect_swapped(entry, "activate", G_CALLBACK(+[](gpointer self) {
                                 adw_message_dialog_response(ADW_MESSAGE_DIALOG(self), "rename");
                             }),
                             dialog);
    gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace

void addFoldersPage(SettingsWindow& settings, AdwViewStack* stack) {
    // Shared by the empty state and the restore row. The reset is handed to confirm rather than
    // run directly, as it replaces the whole list; fileManager is read when the reset runs, not
    // when the page is built.
    auto restore = [&settings] {
        settings.confirm(tr("恢复标准文件夹？"),
                         tr("列表换成桌面、文档、下载和主文件夹；添加的文件夹不会保留。"),
                         tr("恢复"), [&settings] {
                             settings.change([&settings](EditableConfig& config) {
                                 config.resetDirectories(settings.fileManager());
                             });
                         });
    };
    const Rows::ListPage pages = Rows::listPage(Rows::emptyState(
        "folder-symbolic", tr("还没有常用文件夹"), tr("菜单“常用目录”列出这里的文件夹。"),
        {{tr("添加文件夹…"), [&settings] { chooseFolder(settings); }},
         {tr("恢复标准文件夹"), restore}}));
    GtkWidget* add = Signals::iconButton("list-add-symbolic", tr("添加文件夹…"),
                                         [&settings] { chooseFolder(settings); });
    gtk_widget_add_css_class(add, "flat");
    gtk_widget_set_valign(add, GTK_ALIGN_CENTER);
    GtkListBox* list = Rows::groupWithList(
        pages.page, tr("常用目录"), tr("菜单按这个顺序列出文件夹；拖动或用箭头调整顺序。"), add);

    // Putting the standard folders back replaces the list, so it sits apart from it.
    GtkWidget* restoreGroup = adw_preferences_group_new();
    GtkWidget* restoreRow = adw_action_row_new();
    adw_preferences_row_set_title(ADW_PREFERENCES_ROW(restoreRow), tr("恢复标准文件夹"));
    adw_action_row_set_subtitle(ADW_ACTION_ROW(restoreRow),
                                tr("列表换成桌面、文档、下载和主文件夹"));
    GtkWidget* restoreButton = Rows::textButton(tr("恢复…"), restore);
    gtk_widget_set_valign(restoreButton, GTK_ALIGN_CENTER);
    Signals::name(restoreButton, tr("恢复标准文件夹"));
    adw_action_row_add_suffix(ADW_ACTION_ROW(restoreRow), restoreButton);
    adw_preferences_group_add(ADW_PREFERENCES_GROUP(restoreGroup), restoreRow);
    adw_preferences_page_add(pages.page, ADW_PREFERENCES_GROUP(restoreGroup));

    settings.addRefresh([&settings, list, pages] {
        Rows::clear(list);
        const EditableConfig* editable = settings.editable();
        // The empty state stands in both for a list with no folders and for a missing editable
        // config; only the missing config ends the redraw early.
        pages.showList(editable != nullptr && !editable->config().directories.empty());
        if (editable == nullptr) {
            return;
        }
        const auto& directories = editable->config().directories;
        // One function serves every row; makeMovable gets it together with the row's position and
        // the length of the list.
        auto move = [&settings](std::size_t from, std::size_t to) {
            settings.change([from, to](EditableConfig& config) { config.moveDirectory(from, to); });
        };
        for (std::size_t i = 0; i < directories.size(); ++i) {
            const CommonDirectory& directory = directories[i];
            AdwActionRow* row =
                Rows::addRow(list, directory.name, homeRelative(directory.path, g_get_home_dir()));
            Rows::makeMovable(row, directory.name, i, directories.size(), move);
            gchar* renameLabel = g_strdup_printf(tr("重命名「%s」"), directory.name.c_str());
            gchar* removeLabel = g_strdup_printf(tr("移除「%s」"), directory.name.c_str());
            // The handler keeps a copy of directory, since the reference into the config may not
            // hold after later edits.
            adw_action_row_add_suffix(
                row,
                Signals::iconButton("document-edit-symbolic", renameLabel,
                                    [&settings, i, directory] { rename(settings, i, directory); }));
            adw_action_row_add_suffix(
                row, Signals::iconButton("user-trash-symbolic", removeLabel, [&settings, i] {
                    // Removal is by position, so it relies on the rows being redrawn after each
                    // change: taking out folder 0 makes the old folder 1 the new folder 0.
                    settings.change([i](EditableConfig& config) { config.removeDirectory(i); });
                }));
            g_free(renameLabel);
            g_free(removeLabel);
        }
    });

    AdwViewStackPage* stackPage =
        adw_view_stack_add_titled(stack, GTK_WIDGET(pages.stack), "folders", tr("常用目录"));
    adw_view_stack_page_set_icon_name(stackPage, "folder-symbolic");
}

}  // namespace KorvaneSettings
