// SPDX-License-Identifier: MIT
#include "settings/window/settings_window.h"

#include <utility>

#include "menu_kit/text/posix_path.h"

#include "settings/model/program_check.h"
#include "settings/model/settings_text.h"
#include "settings/window/gtk_signals.h"
#include "settings/window/page_rows.h"

namespace KorvaneSettings {

// Runs the settings window: it holds the document and an editable copy of its configuration, and
// keeps the pages in step with both. An edit goes through change or apply, which works on a copy,
// saves it and then adopts it. Changes made by other programs arrive through a file monitor and
// lead to reload. Both paths end in refreshSoon, which calls the pages' registered refreshes from
// an idle callback. When there is no readable configuration, the pages give way to an offer to
// start from defaults.
SettingsWindow::SettingsWindow(AdwApplication* application, ConfigDocument document,
                               std::unique_ptr<PresetProvider> presets)
    : document_(std::move(document)), presets_(std::move(presets)), fileManager_(tr("主文件夹")) {
    // build comes first because reload switches content_, which build creates.
    build(application);
    reload();
    GFile* file = g_file_new_for_path(document_.path().c_str());
    monitor_ = g_file_monitor_file(file, G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr);
    g_object_unref(file);
    // Without a monitor the window still works: apply checks for outside changes before each edit.
    if (monitor_ != nullptr) {
        // The host and the command line replace the file whole, by a rename over it.
        g_signal_connect(
            monitor_, "changed",
            G_CALLBACK(+[](GFileMonitor*, GFile*, GFile*, GFileMonitorEvent, gpointer self) {
                static_cast<SettingsWindow*>(self)->followFile();
            }),
            this);
    }
}

// Each monitor event comes here, those caused by the window's own saves included, so the document
// is asked whether there is anything to reload.
void SettingsWindow::followFile() {
    if (document_.changedElsewhere()) {
        reload();
    }
}

void SettingsWindow::build(AdwApplication* application) {
    window_ = GTK_WINDOW(adw_application_window_new(GTK_APPLICATION(application)));
    gtk_window_set_title(window_, tr("Korvane 设置"));
    gtk_window_set_default_size(window_, 760, 640);
    gtk_window_set_icon_name(window_, "com.velbrook.korvane");

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget* header = adw_header_bar_new();
    stack_ = ADW_VIEW_STACK(adw_view_stack_new());
    GtkWidget* switcher = adw_view_switcher_title_new();
    adw_view_switcher_title_set_stack(ADW_VIEW_SWITCHER_TITLE(switcher), stack_);
    adw_view_switcher_title_set_title(ADW_VIEW_SWITCHER_TITLE(switcher), tr("Korvane 设置"));
    adw_header_bar_set_title_widget(ADW_HEADER_BAR(header), switcher);

    adw_header_bar_pack_end(ADW_HEADER_BAR(header), primaryMenu());

    gtk_box_append(GTK_BOX(box), header);
    toasts_ = ADW_TOAST_OVERLAY(adw_toast_overlay_new());
    // Two children, the pages and the notice for an unreadable file; reload picks one by these
    // names.
    content_ = GTK_STACK(gtk_stack_new());
    gtk_stack_add_named(content_, GTK_WIDGET(stack_), "pages");
    gtk_stack_add_named(
        content_,
        Rows::emptyState("dialog-warning-symbolic", tr("配置文件无法读取"),
                         tr("修好这个文件或从默认设置开始之前，这里的设置不能修改。"),
                         {{tr("从默认设置开始…"), [this] { offerStartingOver(); }}}),
        "unreadable");
    adw_toast_overlay_set_child(toasts_, GTK_WIDGET(content_));
    gtk_widget_set_vexpand(GTK_WIDGET(toasts_), TRUE);
    gtk_box_append(GTK_BOX(box), GTK_WIDGET(toasts_));
    adw_application_window_set_content(ADW_APPLICATION_WINDOW(window_), box);

    // The pages are built while no configuration is loaded yet. addNewFilePage makes just its
    // frame here and registers a refresh that fills in the rows later.
    addActionsPage(*this, stack_);
    addAppsPage(*this, stack_);
    addNewFilePage(*this, stack_);
    addFoldersPage(*this, stack_);
}

// Adds the window's actions and builds the menu that refers to them. The menu model holds action
// names, not callbacks, so the two must match.
GtkWidget* SettingsWindow::primaryMenu() {
    struct Entry {
        const char* name;
        void (SettingsWindow::*run)();
    };
    using Bound = std::pair<SettingsWindow*, Entry>;
    for (const Entry& entry : {Entry{"reset", &SettingsWindow::askToReset},
                               Entry{"about", &SettingsWindow::showAbout}}) {
        GSimpleAction* action = g_simple_action_new(entry.name, nullptr);
        // Each action owns a heap copy of the window pointer and its entry, since the table it
        // loops over is a temporary.
        g_signal_connect_data(
            action, "activate", G_CALLBACK(+[](GSimpleAction*, GVariant*, gpointer data) {
                auto* bound = static_cast<Bound*>(data);
                (bound->first->*bound->second.run)();
            }),
            new Bound(this, entry),
            +[](gpointer data, GClosure*) { delete static_cast<Bound*>(data); }, GConnectFlags{});
        // Actions added to the window itself are reached with the prefix "win.", as in
        // "win.reset".
        g_action_map_add_action(G_ACTION_MAP(window_), G_ACTION(action));
        g_object_unref(action);
    }
    // Resetting throws the user's settings away, so it sits in a section of its own.
    GMenu* menu = g_menu_new();
    GMenu* resetting = g_menu_new();
    g_menu_append(resetting, tr("恢复默认设置…"), "win.reset");
    g_menu_append_section(menu, nullptr, G_MENU_MODEL(resetting));
    GMenu* about = g_menu_new();
    g_menu_append(about, tr("关于 Korvane 设置"), "win.about");
    g_menu_append_section(menu, nullptr, G_MENU_MODEL(about));
    GtkWidget* button = gtk_menu_button_new();
    gtk_menu_button_set_icon_name(GTK_MENU_BUTTON(button), "open-menu-symbolic");
    gtk_menu_button_set_menu_model(GTK_MENU_BUTTON(button), G_MENU_MODEL(menu));
    // Makes F10 open this menu.
    gtk_menu_button_set_primary(GTK_MENU_BUTTON(button), TRUE);
    gtk_widget_set_tooltip_text(button, tr("主菜单"));
    Signals::nameMenuButton(GTK_MENU_BUTTON(button), tr("主菜单"));
    // The outer menu and the button keep their own references.
    g_object_unref(resetting);
    g_object_unref(about);
    g_object_unref(menu);
    return button;
}

// Without a readable configuration there is nothing to reset in memory, so the offer that replaces
// the file is shown instead.
void SettingsWindow::askToReset() {
    if (!editable()) {
        offerStartingOver();
        return;
    }
    // The reset runs as an ordinary change once confirmed, so it is saved and shown like one.
    confirm(tr("恢复默认设置？"),
            tr("所有操作、应用、文件类型和常用文件夹都会回到初始状态，当前的设置不会保留。"),
            tr("恢复默认设置"),
            [this] { change([this](EditableConfig& c) { c.resetToDefaults(fileManager_); }); });
}

void SettingsWindow::showAbout() {
    GtkWidget* about = adw_about_window_new();
    AdwAboutWindow* window = ADW_ABOUT_WINDOW(about);
    // Tied to the settings window, so it stays above it and blocks it while open.
    gtk_window_set_transient_for(GTK_WINDOW(about), window_);
    gtk_window_set_modal(GTK_WINDOW(about), TRUE);
    adw_about_window_set_application_name(window, tr("Korvane 设置"));
    adw_about_window_set_application_icon(window, "com.velbrook.korvane");
    adw_about_window_set_version(window, KV_VERSION);
    adw_about_window_set_developer_name(window, tr("Korvane 菜单的作者们"));
    adw_about_window_set_comments(window, tr("决定文件管理器的右键菜单中有哪些 Korvane 的项目。"));
    adw_about_window_set_copyright(window, "© 2026 The Korvane finder menu authors");
    adw_about_window_set_license_type(window, GTK_LICENSE_MIT_X11);
    gtk_window_present(GTK_WINDOW(about));
}

// Takes the name a page was added to the stack with, such as "new-file".
void SettingsWindow::showPage(const std::string& name) {
    adw_view_stack_set_visible_child_name(stack_, name.c_str());
}

// Reads the file again and replaces the editable copy, so edits always start from what was last
// read or saved.
void SettingsWindow::reload() {
    document_.reload(fileManager_);
    if (document_.config()) {
        editable_.emplace(*document_.config(), programExists);
    } else {
        // From here on editable() gives null, which the pages' refreshes and apply have to handle.
        editable_.reset();
    }
    gtk_stack_set_visible_child_name(content_, editable_ ? "pages" : "unreadable");
    // Requested in the unreadable case too, so that lists drop rows of the former configuration.
    refreshSoon();
    if (!editable_) {
        // Shown once the window is up, so the dialog has a parent to sit on.
        g_idle_add_once(
            +[](gpointer self) { static_cast<SettingsWindow*>(self)->offerStartingOver(); }, this);
    }
}

// Reached from reload, from the notice's button and from askToReset. Nothing is written until the
// user chooses "defaults".
void SettingsWindow::offerStartingOver() {
    GtkWidget* dialog = adw_message_dialog_new(window_, tr("配置文件无法读取"), nullptr);
    gchar* body = g_strdup_printf(
        tr("文件“%s”无法读取，窗口不会改动它。可以从默认设置开始：原文件会以新名字保留在旁边。"),
        shortPlace(document_.path(), g_get_home_dir()).c_str());
    adw_message_dialog_set_body(ADW_MESSAGE_DIALOG(dialog), body);
    g_free(body);
    adw_message_dialog_add_responses(ADW_MESSAGE_DIALOG(dialog), "close", tr("关闭"), "defaults",
                                     tr("从默认设置开始"), nullptr);
    adw_message_dialog_set_response_appearance(ADW_MESSAGE_DIALOG(dialog), "defaults",
                                               ADW_RESPONSE_SUGGESTED);
    Signals::onResponse(ADW_MESSAGE_DIALOG(dialog), [this](const std::string& response) {
        // Closing the dialog also ends here, with "close".
        if (response != "defaults") {
            return;
        }
        const auto recovery = document_.startFromDefaults(fileManager_);
        // On failure the reason is shown and the window stays as it was, so the user can try
        // again.
        if (!recovery.saved) {
            toast(recovery.saved.reason());
            return;
        }
        // Reads the new file back, which makes editable_ valid again and brings the pages into
        // view.
        reload();
        if (recovery.keptCopy) {
            // Just the file name is shown: "/a/b/old.json" becomes "old.json".
            gchar* text = g_strdup_printf(
                tr("原文件保留为“%s”"),
                std::string(FinderMenuKit::PosixPath::lastComponent(*recovery.keptCopy)).c_str());
            toast(text);
            g_free(text);
        }
    });
    gtk_window_present(GTK_WINDOW(dialog));
}

// The one way edits reach the file. A returned refusal means the edit was not accepted and the
// caller has to show why; a failed save or an outside change is told in a toast here and gives
// nullopt.
std::optional<Refusal> SettingsWindow::apply(
    const std::function<std::optional<Refusal>(EditableConfig&)>& edit) {
    if (!editable_) {
        return Refusal{Refusal::Field::name, N_("配置文件无法读取")};
    }
    // A change notice may still be on its way. An edit names rows by their place, which the
    // other program may have moved, so it is not carried over: the window shows the file anew.
    if (document_.changedElsewhere()) {
        reload();
        toast(tr("设置刚被另一个程序改动，已重新载入；请再改一次"));
        return std::nullopt;
    }
    // The edit works on a copy, so a refusal or a failed save leaves the current state untouched.
    EditableConfig changed = *editable_;
    if (auto refusal = edit(changed)) {
        return refusal;
    }
    // An edit that changes nothing is neither saved nor announced, and the rows aren't rebuilt.
    if (changed.config() == editable_->config()) {
        return std::nullopt;
    }
    // After a failure editable_ keeps the old values, and the refresh below puts the controls
    // back: a switch just turned on returns to off.
    if (auto saved = document_.save(changed.config()); !saved) {
        gchar* text = g_strdup_printf(tr("设置未能保存：%s"), saved.reason().c_str());
        toast(text);
        g_free(text);
    } else {
        editable_ = std::move(changed);
    }
    refreshSoon();
    return std::nullopt;
}

// For edits that can't be refused. The result of apply is dropped, so with an unreadable
// configuration the call has no effect.
void SettingsWindow::change(const std::function<void(EditableConfig&)>& edit) {
    apply([&edit](EditableConfig& config) -> std::optional<Refusal> {
        edit(config);
        return std::nullopt;
    });
}

void SettingsWindow::toast(const std::string& text) {
    AdwToast* toast = adw_toast_new(text.c_str());
    // The timeout is in seconds.
    adw_toast_set_timeout(toast, 6);
    adw_toast_overlay_add_toast(toasts_, toast);
}

void SettingsWindow::refreshSoon() {
    // Several requests before the idle callback runs become one rebuild; a nonzero id means one is
    // already waiting.
    if (refreshSource_ != 0) {
        return;
    }
    // Rows are rebuilt outside the handler of the row that asked, never under its feet.
    refreshSource_ = g_idle_add(
        +[](gpointer data) -> gboolean {
            auto* self = static_cast<SettingsWindow*>(data);
            // Cleared before the refreshes run, so a request made by one of them schedules a new
            // pass and isn't dropped.
            self->refreshSource_ = 0;
            for (const auto& refresh : self->refreshes_) {
                refresh();
            }
            // The source runs once, in line with the id cleared above.
            return G_SOURCE_REMOVE;
        },
        this);
}

// Returns at once; the action is kept by the dialog's response handler and runs later, if
// "confirm" is chosen.
void SettingsWindow::confirm(const std::string& heading, const std::string& body,
                             const std::string& verb, std::function<void()> action) {
    GtkWidget* dialog = adw_message_dialog_new(window_, heading.c_str(), body.c_str());
    adw_message_dialog_add_responses(ADW_MESSAGE_DIALOG(dialog), "cancel", tr("取消"), "confirm",
                                     verb.c_str(), nullptr);
    adw_message_dialog_set_response_appearance(ADW_MESSAGE_DIALOG(dialog), "confirm",
                                               ADW_RESPONSE_DESTRUCTIVE);
    // Escape or closing the dialog counts as "cancel", so the destructive action needs an explicit
    // choice.
    adw_message_dialog_set_close_response(ADW_MESSAGE_DIALOG(dialog), "cancel");
    Signals::onResponse(ADW_MESSAGE_DIALOG(dialog),
                        [action = std::move(action)](const std::string& response) {
                            if (response == "confirm") {
                                action();
                            }
                        });
    gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace KorvaneSettings
