// SPDX-License-Identifier: MIT
#include "menu_kit/config/finder_action_id.h"
#include "settings/model/settings_text.h"
#include "settings/window/gtk_signals.h"
#include "settings/window/page_rows.h"
#include "settings/window/settings_window.h"

namespace KorvaneSettings {
namespace {

using FinderMenuKit::FinderActionID;

// Builds the page that switches the whole menu and its single actions on or off. addActionsPage
// creates the fixed frame once and registers a refresh callback, which empties both lists and
// rebuilds their rows from the current configuration. Flipping a switch sends an edit through
// settings.change, and the rows hold no state of their own beyond what the last refresh read.
const char* descriptionOf(FinderActionID id) {
    switch (id) {
        case FinderActionID::copyPath:
            return tr("把所选项目的完整路径拷贝到剪贴板");
        case FinderActionID::copyFileName:
            return tr("把所选项目的名称拷贝到剪贴板");
        case FinderActionID::toggleHidden:
            return tr("隐藏或重新显示所选项目，或显示文件夹中的隐藏项目");
        case FinderActionID::openWith:
            return tr("用“在此打开”页中的终端或编辑器打开所选项目");
        case FinderActionID::newFile:
            return tr("在当前文件夹中新建“新建文件”页中的一种文件");
        case FinderActionID::commonDirectories:
            return tr("打开“常用目录”页中的一个文件夹");
        case FinderActionID::directDelete:
            return tr("问过一次后删除所选项目：不放入回收站，也无法撤销");
    }
    // The switch has no default, so a compiler can warn about an action without a description;
    // this return covers values outside the enumeration.
    return "";
}

}  // namespace

void addActionsPage(SettingsWindow& settings, AdwViewStack* stack) {
    AdwPreferencesPage* page = ADW_PREFERENCES_PAGE(adw_preferences_page_new());

    GtkListBox* master = Rows::groupWithList(page, tr("菜单"), "", nullptr);
    GtkListBox* actions = Rows::groupWithList(
        page, tr("操作"), tr("关掉的操作不再出现在文件管理器的菜单中。"), nullptr);

    // The callback outlives this function. It copies the two list pointers but refers to settings,
    // which must therefore still exist whenever a refresh runs.
    settings.addRefresh([&settings, master, actions] {
        Rows::clear(master);
        Rows::clear(actions);
        const EditableConfig* editable = settings.editable();
        // editable() may be null. The menu switch then shows on, while the action switches below
        // show off.
        const bool menuOn = editable == nullptr || editable->config().isEnabled;
        AdwActionRow* menuRow = Rows::addRow(master, tr("在文件管理器中显示菜单"),
                                             tr("关掉后，右键菜单中不再有任何 Korvane 的项目"));
        GtkWidget* menuSwitch = gtk_switch_new();
        // The state is set before the handler is connected; the other way round, filling in the
        // row would count as a user's change and edit the configuration on refresh.
        gtk_switch_set_active(GTK_SWITCH(menuSwitch), menuOn);
        gtk_widget_set_valign(menuSwitch, GTK_ALIGN_CENTER);
        Signals::name(menuSwitch, tr("在文件管理器中显示菜单"));
        Signals::onActiveChanged(GTK_SWITCH(menuSwitch), [&settings](bool on) {
            settings.change([on](EditableConfig& config) { config.setMenuEnabled(on); });
        });
        adw_action_row_add_suffix(menuRow, menuSwitch);
        // This lets a click anywhere on the row flip the switch.
        adw_action_row_set_activatable_widget(menuRow, menuSwitch);

        for (const FinderActionID id : FinderMenuKit::allActionIDs) {
            const std::string title = menuText(FinderMenuKit::titleKey(id));
            AdwActionRow* row = Rows::addRow(actions, title, descriptionOf(id));
            // The style class makes the action that cannot be undone stand out.
            if (id == FinderActionID::directDelete) {
                gtk_widget_add_css_class(GTK_WIDGET(row), "error");
            }
            GtkWidget* toggle = gtk_switch_new();
            gtk_switch_set_active(
                GTK_SWITCH(toggle),
                editable != nullptr && FinderMenuKit::isEnabled(editable->config(), id));
            gtk_widget_set_valign(toggle, GTK_ALIGN_CENTER);
            // id is captured by value because the loop variable is gone by the time the user flips
            // the switch.
            Signals::onActiveChanged(GTK_SWITCH(toggle), [&settings, id](bool on) {
                settings.change(
                    [id, on](EditableConfig& config) { config.setActionEnabled(id, on); });
            });
            adw_action_row_add_suffix(row, toggle);
            adw_action_row_set_activatable_widget(row, toggle);
        }
    });

    // "actions" is the page's fixed name within the stack, while the translated title is what the
    // user sees.
    AdwViewStackPage* stackPage =
        adw_view_stack_add_titled(stack, GTK_WIDGET(page), "actions", tr("操作"));
    adw_view_stack_page_set_icon_name(stackPage, "view-list-symbolic");
}

}  // namespace KorvaneSettings
