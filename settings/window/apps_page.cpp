// SPDX-License-Identifier: MIT
#include <gio/gdesktopappinfo.h>

#include <algorithm>
#include <memory>

#include "menu_kit/files/finder_placeholder.h"
#include "settings/model/command_preview.h"
#include "settings/model/places.h"
#include "settings/model/settings_text.h"
#include "settings/window/app_editor.h"
#include "settings/window/chooser_dialog.h"
#include "settings/window/gtk_signals.h"
#include "settings/window/page_rows.h"
#include "settings/window/settings_window.h"

namespace KorvaneSettings {
namespace {

using FinderMenuKit::ExternalApp;

// Builds the settings page that lists the applications of the menu and lets the user add, edit,
// reorder and remove them. The three ways of adding, from a preset, an installed application or a
// custom program, end in addApp, which gives back a refusal or nothing; the two pickers show a
// refusal as a toast, while the editor form shows it in place. The rows are drawn by a callback
// given to addRefresh, which clears the list and rebuilds it from the current config. Row buttons
// change the config by the index the app had when the row was drawn.
struct Installed {
    std::string name;
    std::string id;
    // Empty when the entry has no file name; chooseInstalled then lists the app but doesn't let it
    // be picked.
    std::string path;
    bool terminal = false;
    GIcon* icon = nullptr;  // owned by the app info
};

// The applications of the desktop entries a user would see in the applications overview.
std::vector<Installed> installedApps(std::vector<GAppInfo*>& keep) {
    // Each listed app adds one reference to keep, which the caller must release, and only once it
    // no longer needs the icons.
    std::vector<Installed> apps;
    GList* all = g_app_info_get_all();
    for (GList* item = all; item != nullptr; item = item->next) {
        auto* info = G_APP_INFO(item->data);
        // g_app_info_get_all hands over a reference to each item, so a skipped one is released
        // here. The others move on to keep, which is why g_list_free below frees just the list
        // itself.
        if (!G_IS_DESKTOP_APP_INFO(info) || !g_app_info_should_show(info)) {
            g_object_unref(info);
            continue;
        }
        const char* file = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(info));
        const char* categories = g_desktop_app_info_get_categories(G_DESKTOP_APP_INFO(info));
        Installed app{g_app_info_get_display_name(info), g_app_info_get_id(info), file ? file : "",
                      categories != nullptr &&
                          std::string(categories).find("TerminalEmulator") != std::string::npos,
                      g_app_info_get_icon(info)};
        apps.push_back(std::move(app));
        keep.push_back(info);
    }
    g_list_free(all);
    std::sort(apps.begin(), apps.end(), [](const Installed& a, const Installed& b) {
        return g_utf8_collate(a.name.c_str(), b.name.c_str()) < 0;
    });
    return apps;
}

EditOutcome addApp(SettingsWindow& settings, ExternalApp app) {
    return settings.apply([&app](EditableConfig& config) { return config.addApp(app); });
}

void reportRefusal(SettingsWindow& settings, const EditOutcome& refusal, const std::string& name) {
    if (refusal) {
        gchar* text = g_strdup_printf(tr("未能添加「%s」：%s"), name.c_str(),
                                      tr(refusal->messageKey.c_str()));
        settings.toast(text);
        g_free(text);
    }
}

void choosePreset(SettingsWindow& settings) {
    struct Found {
        FinderMenuKit::ExternalAppPreset preset;
        std::string path;
    };
    auto found = std::make_shared<std::vector<Found>>();
    std::vector<Choice> choices;
    std::vector<GDesktopAppInfo*> infos;
    // found and choices are filled in step, one item per preset, so an index is good for both. A
    // preset whose desktop entry can't be loaded stays in the list, marked as not installed and
    // not choosable.
    for (const auto& preset : settings.presets().presets()) {
        GDesktopAppInfo* info = g_desktop_app_info_new(desktopIDOf(preset).c_str());
        const char* file = info ? g_desktop_app_info_get_filename(info) : nullptr;
        found->push_back({preset, file ? file : ""});
        choices.push_back(
            {menuText(preset.name),
             file ? (preset.passesDirectory ? tr("终端") : tr("编辑器")) : tr("未安装"),
             info ? g_app_info_get_icon(G_APP_INFO(info)) : nullptr, file != nullptr});
        if (info) {
            infos.push_back(info);
        }
    }
    // Installed ones first, each group in the table's order.
    std::vector<std::size_t> order(choices.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorts indexes, not items, so that both vectors can then be put in the same order. With
    // presets A to D and only B and D installed, order goes from 0, 1, 2, 3 to 1, 3, 0, 2; the
    // stable sort is what keeps A before C.
    std::stable_sort(order.begin(), order.end(), [&choices](std::size_t a, std::size_t b) {
        return choices[a].available && !choices[b].available;
    });
    std::vector<Choice> sorted;
    auto sortedFound = std::make_shared<std::vector<Found>>();
    for (std::size_t i : order) {
        sorted.push_back(choices[i]);
        sortedFound->push_back((*found)[i]);
    }
    chooseFrom(settings.window(), tr("添加常用应用"), tr("没有已知的终端或编辑器"), sorted,
               [&settings, sortedFound](std::size_t index) {
                   // index counts in the sorted list, so it must be looked up in sortedFound, not
                   // found. The shared pointer keeps that list alive after choosePreset returns
                   // with the dialog still open.
                   const Found& pick = (*sortedFound)[index];
                   ExternalApp app = appFromPreset(pick.preset, pick.path);
                   reportRefusal(settings, addApp(settings, app), app.name);
               });
    // The icons in choices belong to these infos, so they are released only after chooseFrom has
    // built its images, which hold their own references.
    for (auto* info : infos)
        g_object_unref(info);
}

void chooseInstalled(SettingsWindow& settings) {
    std::vector<GAppInfo*> keep;
    auto apps = std::make_shared<std::vector<Installed>>(installedApps(keep));
    std::vector<Choice> choices;
    for (const auto& app : *apps) {
        choices.push_back({app.name, app.id, app.icon, !app.path.empty()});
    }
    chooseFrom(settings.window(), tr("添加已安装的应用"), tr("没有找到已安装的应用"), choices,
               [&settings, apps](std::size_t index) {
                   // The references in keep have been dropped by the time the user picks, so the
                   // icon in pick must not be used here; the strings are copies.
                   const Installed& pick = (*apps)[index];
                   ExternalApp app =
                       appFromDesktopEntry(pick.name, pick.id, pick.path, pick.terminal);
                   reportRefusal(settings, addApp(settings, app), app.name);
               });
    for (auto* info : keep)
        g_object_unref(info);
}

// Starts the form with a fresh id and the file placeholder as the one argument. Nothing is added
// until Save, when the form calls addApp; a refusal goes back to the form instead of to a toast.
void addCustom(SettingsWindow& settings) {
    ExternalApp app;
    app.id = FinderMenuKit::UUID::random();
    app.arguments = {std::string(FinderMenuKit::FinderPlaceholder::file)};
    app.showsInMenu = true;
    // The form has no switch for this flag, so the value set here is the one that goes to addApp.
    app.showsOnToolbar = true;
    editApp(settings.window(), tr("添加自定义程序"), app,
            [&settings](ExternalApp edited) { return addApp(settings, std::move(edited)); });
}

const PreviewExample& example() {
    static const PreviewExample shown = exampleUnder(g_get_home_dir(), tr("报告.txt"));
    return shown;
}

// What the row says the app is and what a click gives it, in words: an entry by the name its
// file gives, a program by its path; then the command for the example file.
std::string subtitleOf(const ExternalApp& app) {
    const std::string selected = homeRelative(example().selectedFile, g_get_home_dir());
    gchar* line = nullptr;
    if (app.path.ends_with(".desktop")) {
        // Null when the file is missing or can't be loaded; the row then shows the file name, such
        // as foo.desktop, in place of the display name.
        GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(app.path.c_str());
        const std::string entry = FinderMenuKit::FinderPlaceholder::lastComponent(app.path);
        const std::string shown = info ? g_app_info_get_display_name(G_APP_INFO(info)) : entry;
        if (info)
            g_object_unref(info);
        const std::string given = previewArguments(app.arguments, app.passesDirectory, example());
        gchar* what = g_strdup_printf(tr("应用“%s”（桌面项 %s）"), shown.c_str(), entry.c_str());
        gchar* gets = given.empty() ? g_strdup(tr("启动时不带参数"))
                                    : g_strdup_printf(tr("选中 %s 时传给它：%s"), selected.c_str(),
                                                      given.c_str());
        line = g_strconcat(what, "\n", gets, nullptr);
        g_free(what);
        g_free(gets);
    } else {
        const std::string command =
            previewCommand(app.path, app.arguments, app.passesDirectory, example());
        line = g_strdup_printf(tr("选中 %s 时运行：%s"), selected.c_str(), command.c_str());
    }
    std::string text = line;
    g_free(line);
    return text;
}

}  // namespace

void addAppsPage(SettingsWindow& settings, AdwViewStack* stack) {
    // Used twice, by the empty state and by the add menu, so both offer the same choices.
    const std::vector<Rows::Way> ways = {
        {tr("添加常用应用…"), [&settings] { choosePreset(settings); }},
        {tr("添加已安装的应用…"), [&settings] { chooseInstalled(settings); }},
        {tr("添加自定义程序…"), [&settings] { addCustom(settings); }},
    };
    const Rows::ListPage pages = Rows::listPage(Rows::emptyState(
        "utilities-terminal-symbolic", tr("还没有应用"),
        tr("添加一个终端或编辑器，就能在文件管理器中用它打开文件夹和文件。"), ways));
    GtkListBox* list = Rows::groupWithList(pages.page, tr("在此打开"),
                                           tr("菜单按这个顺序列出应用；拖动或用箭头调整顺序。"),
                                           Rows::addMenu(tr("添加应用"), ways));

    settings.addRefresh([&settings, list, pages] {
        Rows::clear(list);
        const EditableConfig* editable = settings.editable();
        // Without an editable config the empty state is shown too, and no rows are built.
        pages.showList(editable != nullptr && !editable->config().apps.empty());
        if (editable == nullptr) {
            return;
        }
        const auto& apps = editable->config().apps;
        // Moves and removals go through change and give no refusal back; replacing an app goes
        // through apply, whose outcome the editor needs.
        auto move = [&settings](std::size_t from, std::size_t to) {
            settings.change([from, to](EditableConfig& config) { config.moveApp(from, to); });
        };
        for (std::size_t i = 0; i < apps.size(); ++i) {
            const ExternalApp& app = apps[i];
            const std::string name = menuText(app.name);
            AdwActionRow* row = Rows::addRow(list, name, subtitleOf(app));
            adw_action_row_set_subtitle_lines(row, 4);
            Rows::makeMovable(row, name, i, apps.size(), move);
            gchar* editLabel = g_strdup_printf(tr("编辑「%s」"), name.c_str());
            gchar* removeLabel = g_strdup_printf(tr("移除「%s」"), name.c_str());
            // app is captured by value, since the reference into the config can't be relied on
            // once the config changes. The copy fills the form, and i tells replaceApp which entry
            // to overwrite.
            adw_action_row_add_suffix(
                row, Signals::iconButton("document-edit-symbolic", editLabel, [&settings, i, app] {
                    editApp(settings.window(), tr("编辑应用"), app,
                            [&settings, i](ExternalApp edited) {
                                return settings.apply([&](EditableConfig& config) {
                                    return config.replaceApp(i, std::move(edited));
                                });
                            });
                }));
            adw_action_row_add_suffix(
                row, Signals::iconButton("user-trash-symbolic", removeLabel, [&settings, i] {
                    settings.change([i](EditableConfig& config) { config.removeApp(i); });
                }));
            g_free(editLabel);
            g_free(removeLabel);
        }
    });

    AdwViewStackPage* stackPage =
        adw_view_stack_add_titled(stack, GTK_WIDGET(pages.stack), "apps", tr("在此打开"));
    adw_view_stack_page_set_icon_name(stackPage, "utilities-terminal-symbolic");
}

}  // namespace KorvaneSettings
