// SPDX-License-Identifier: MIT
#include "settings/window/app_editor.h"

#include <cstdlib>
#include <memory>

#include "settings/model/command_preview.h"
#include "settings/model/places.h"
#include "settings/model/program_check.h"
#include "settings/model/settings_text.h"
#include "settings/window/gtk_signals.h"

namespace KorvaneSettings {
namespace {

// Shows a modal form for one application record and hands the edited record to a callback. editApp
// fills the widgets from the record and keeps them in a shared Form, which the signal handlers
// capture. On each edit of a text entry, formRecord reads the widgets back into a fresh copy of
// the record, and updatePreview shows the command it would run or the reason it can't be read.
// Save runs formRecord once more and calls commit only if that gave no refusal; a refusal from
// either goes to showProblem and the window stays open, otherwise the window is destroyed.
struct Form {
    // The record as it was when the form opened. Nothing here writes to it after that; formRecord
    // copies it, so fields without a widget, such as the id, come through an edit unchanged.
    FinderMenuKit::ExternalApp app;
    std::function<EditOutcome(FinderMenuKit::ExternalApp)> commit;
    GtkWidget* dialog = nullptr;
    GtkWidget* name = nullptr;
    GtkWidget* program = nullptr;
    GtkWidget* arguments = nullptr;
    GtkWidget* environment = nullptr;
    GtkSwitch* passesFolder = nullptr;
    GtkSwitch* inMenu = nullptr;
    GtkLabel* preview = nullptr;
    GtkLabel* problem = nullptr;
    PreviewExample example = exampleUnder(g_get_home_dir(), tr("报告.txt"));
};

std::string textOf(GtkWidget* entry) {
    return gtk_editable_get_text(GTK_EDITABLE(entry));
}

// Turns the typed program into the path to store. A desktop entry is kept as typed; anything else
// is looked up along PATH, with an empty search path if PATH is unset. When the lookup finds
// nothing, the typed text is returned, so the input is kept for commit to judge.
std::string programPath(const std::string& typed) {
    if (typed.ends_with(".desktop")) {
        return typed;
    }
    const char* search = std::getenv("PATH");
    return resolveProgram(typed, search ? search : "").value_or(typed);
}

GtkWidget* entryRow(GtkWidget* group, const std::string& title, const std::string& text) {
    GtkWidget* row = adw_entry_row_new();
    adw_preferences_row_set_title(ADW_PREFERENCES_ROW(row), title.c_str());
    gtk_editable_set_text(GTK_EDITABLE(row), text.c_str());
    Signals::name(row, title);
    adw_preferences_group_add(ADW_PREFERENCES_GROUP(group), row);
    return row;
}

GtkSwitch* switchRow(GtkWidget* group, const std::string& title, const std::string& subtitle,
                     bool active) {
    GtkWidget* row = adw_action_row_new();
    adw_preferences_row_set_title(ADW_PREFERENCES_ROW(row), title.c_str());
    adw_action_row_set_subtitle(ADW_ACTION_ROW(row), subtitle.c_str());
    GtkWidget* toggle = gtk_switch_new();
    gtk_switch_set_active(GTK_SWITCH(toggle), active);
    gtk_widget_set_valign(toggle, GTK_ALIGN_CENTER);
    adw_action_row_add_suffix(ADW_ACTION_ROW(row), toggle);
    adw_action_row_set_activatable_widget(ADW_ACTION_ROW(row), toggle);
    adw_preferences_group_add(ADW_PREFERENCES_GROUP(group), row);
    return GTK_SWITCH(toggle);
}

void mark(GtkWidget* entry, bool wrong) {
    if (wrong) {
        gtk_widget_add_css_class(entry, "error");
    } else {
        gtk_widget_remove_css_class(entry, "error");
    }
}

// The record the form shows now; a problem of the form itself (an open quote) as a refusal.
std::pair<FinderMenuKit::ExternalApp, EditOutcome> formRecord(const Form& form) {
    // Works on a copy, so a failed parse leaves the form's own record as it was. On an early
    // return, the fields not reached yet still hold their old values, so callers must look at the
    // refusal first.
    FinderMenuKit::ExternalApp app = form.app;
    app.name = textOf(form.name);
    app.path = programPath(textOf(form.program));
    // A program's bundleID is the last part of its path: /usr/bin/foo gives foo, and a bare foo
    // with no slash is used whole.
    if (!app.path.ends_with(".desktop")) {
        auto slash = app.path.find_last_of('/');
        app.bundleID = slash == std::string::npos ? app.path : app.path.substr(slash + 1);
    }
    auto arguments = splitArguments(textOf(form.arguments));
    if (!arguments) {
        return {app, Refusal{Refusal::Field::program, N_("参数中有未闭合的引号")}};
    }
    app.arguments = *arguments;
    // Cleared because the entry holds the whole set: without this, a variable the user deleted
    // from the line would survive from the copied record.
    app.environment.clear();
    auto assignments = splitArguments(textOf(form.environment));
    if (!assignments) {
        return {app, Refusal{Refusal::Field::environment, N_("环境变量中有未闭合的引号")}};
    }
    for (const auto& assignment : *assignments) {
        // Splits at the first equals sign, so A=b=c sets A to b=c. A name given twice keeps the
        // later value, and a single word without an equals sign refuses the whole line.
        const auto equals = assignment.find('=');
        if (equals == std::string::npos) {
            return {app, Refusal{Refusal::Field::environment, N_("环境变量请写成“名称=值”")}};
        }
        app.environment[assignment.substr(0, equals)] = assignment.substr(equals + 1);
    }
    app.passesDirectory = gtk_switch_get_active(form.passesFolder);
    app.showsInMenu = gtk_switch_get_active(form.inMenu);
    return {app, std::nullopt};
}

// Called with a refusal to show it and with nullopt to clear it. The name, program and environment
// entries are each marked or unmarked on every call, so an old mark doesn't linger when the next
// refusal concerns another field. messageKey is untranslated text, which tr turns into the user's
// language here.
void showProblem(Form& form, const EditOutcome& refusal) {
    mark(form.name, refusal && refusal->field == Refusal::Field::name);
    mark(form.program, refusal && refusal->field == Refusal::Field::program);
    mark(form.environment, refusal && refusal->field == Refusal::Field::environment);
    gtk_label_set_text(form.problem, refusal ? tr(refusal->messageKey.c_str()) : "");
    gtk_widget_set_visible(GTK_WIDGET(form.problem), refusal.has_value());
}

void updatePreview(Form& form) {
    auto [app, refusal] = formRecord(form);
    // The preview uses the program as typed, not the path formRecord resolved, and shows an
    // ellipsis while the entry is empty.
    const std::string program = textOf(form.program);
    std::string text = refusal ? tr(refusal->messageKey.c_str())
                               : previewCommand(program.empty() ? "…" : program, app.arguments,
                                                app.passesDirectory, form.example);
    gtk_label_set_text(form.preview, text.c_str());
}

std::string environmentLine(const FinderMenuKit::ExternalApp& app) {
    std::vector<std::string> assignments;
    for (const auto& [variable, value] : app.environment) {
        assignments.push_back(variable + "=" + value);
    }
    // Joined with joinArguments because formRecord takes the line apart with splitArguments; a
    // plain join with spaces would break a value that contains a space.
    return joinArguments(assignments);
}

}  // namespace

void editApp(GtkWindow* parent, const std::string& title, FinderMenuKit::ExternalApp app,
             std::function<EditOutcome(FinderMenuKit::ExternalApp)> commit) {
    // Shared because editApp returns while the window is still open, and the handlers need the
    // form after this scope ends.
    auto form = std::make_shared<Form>();
    form->app = std::move(app);
    form->commit = std::move(commit);

    form->dialog = adw_window_new();
    gtk_window_set_title(GTK_WINDOW(form->dialog), title.c_str());
    gtk_window_set_transient_for(GTK_WINDOW(form->dialog), parent);
    gtk_window_set_modal(GTK_WINDOW(form->dialog), TRUE);
    gtk_window_set_default_size(GTK_WINDOW(form->dialog), 560, 680);

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget* header = adw_header_bar_new();
    adw_header_bar_set_show_end_title_buttons(ADW_HEADER_BAR(header), FALSE);
    adw_header_bar_set_show_start_title_buttons(ADW_HEADER_BAR(header), FALSE);
    GtkWidget* cancel = gtk_button_new_with_label(tr("取消"));
    GtkWidget* save = gtk_button_new_with_label(tr("保存"));
    gtk_widget_add_css_class(save, "suggested-action");
    adw_header_bar_pack_start(ADW_HEADER_BAR(header), cancel);
    adw_header_bar_pack_end(ADW_HEADER_BAR(header), save);
    gtk_box_append(GTK_BOX(box), header);

    GtkWidget* page = adw_preferences_page_new();
    gtk_widget_set_vexpand(page, TRUE);
    gtk_box_append(GTK_BOX(box), page);
    adw_window_set_content(ADW_WINDOW(form->dialog), box);

    GtkWidget* main = adw_preferences_group_new();
    adw_preferences_page_add(ADW_PREFERENCES_PAGE(page), ADW_PREFERENCES_GROUP(main));
    form->name = entryRow(main, tr("名称"), form->app.name);
    form->program = entryRow(main, tr("程序"), form->app.path);
    form->arguments = entryRow(main, tr("参数"), joinArguments(form->app.arguments));
    form->problem = GTK_LABEL(gtk_label_new(""));
    gtk_widget_add_css_class(GTK_WIDGET(form->problem), "error");
    gtk_label_set_wrap(GTK_LABEL(form->problem), TRUE);
    gtk_label_set_xalign(form->problem, 0);
    gtk_widget_set_margin_top(GTK_WIDGET(form->problem), 6);
    gtk_widget_set_visible(GTK_WIDGET(form->problem), FALSE);
    // The label isn't a list row, so the group puts it below the boxed entries.
    adw_preferences_group_add(ADW_PREFERENCES_GROUP(main), GTK_WIDGET(form->problem));

    GtkWidget* help = adw_preferences_group_new();
    adw_preferences_group_set_title(ADW_PREFERENCES_GROUP(help), tr("参数中的占位符"));
    adw_preferences_group_set_description(
        ADW_PREFERENCES_GROUP(help),
        tr("{file}：每个所选项目的完整路径（一个占一个参数）\n"
           "{name}：每个所选项目的名称\n"
           "{dir}：第一个所选项目所在的文件夹（所选的是文件夹时就是它本身）\n"
           "{folder}：与 {dir} 相同；没有所选项目时是打开菜单的文件夹"));
    adw_preferences_page_add(ADW_PREFERENCES_PAGE(page), ADW_PREFERENCES_GROUP(help));
    GtkWidget* previewRow = adw_action_row_new();
    // The title names the same example file that updatePreview passes to previewCommand, so the
    // two describe one case.
    gchar* example = g_strdup_printf(
        tr("点按“%s”时运行"), homeRelative(form->example.selectedFile, g_get_home_dir()).c_str());
    adw_preferences_row_set_title(ADW_PREFERENCES_ROW(previewRow), example);
    g_free(example);
    form->preview = GTK_LABEL(gtk_label_new(""));
    gtk_label_set_selectable(form->preview, TRUE);
    gtk_label_set_wrap(form->preview, TRUE);
    gtk_label_set_xalign(form->preview, 0);
    gtk_widget_add_css_class(GTK_WIDGET(form->preview), "monospace");
    Signals::name(GTK_WIDGET(form->preview), tr("命令预览"));
    GtkWidget* previewBox = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    gtk_box_append(GTK_BOX(previewBox), previewRow);
    gtk_widget_set_margin_start(GTK_WIDGET(form->preview), 12);
    gtk_widget_set_margin_end(GTK_WIDGET(form->preview), 12);
    gtk_widget_set_margin_bottom(GTK_WIDGET(form->preview), 12);
    gtk_box_append(GTK_BOX(previewBox), GTK_WIDGET(form->preview));
    gtk_widget_add_css_class(previewBox, "card");
    adw_preferences_group_add(ADW_PREFERENCES_GROUP(help), previewBox);

    GtkWidget* more = adw_preferences_group_new();
    adw_preferences_group_set_title(ADW_PREFERENCES_GROUP(more), tr("启动方式"));
    adw_preferences_page_add(ADW_PREFERENCES_PAGE(page), ADW_PREFERENCES_GROUP(more));
    form->environment =
        entryRow(more, tr("环境变量（名称=值，以空格分隔）"), environmentLine(form->app));
    form->passesFolder =
        switchRow(more, tr("传递文件夹"), tr("所选的文件以它所在的文件夹代替，适合终端"),
                  form->app.passesDirectory);
    form->inMenu = switchRow(more, tr("显示在右键菜单中"), tr("在文件和文件夹的右键菜单中提供"),
                             form->app.showsInMenu);
    // No Linux file manager has a toolbar menu of ours, so its switch is not offered; the
    // record keeps whatever value the file holds for hosts on desktops that show one.

    for (GtkWidget* entry : {form->name, form->program, form->arguments, form->environment}) {
        // Any edit clears the last refusal, even one about another entry, since the record it was
        // given for no longer matches the form. A parse problem still shows in the preview.
        Signals::onChanged(GTK_EDITABLE(entry), [form] {
            updatePreview(*form);
            showProblem(*form, std::nullopt);
        });
    }
    // showsInMenu has no part in the preview command, so the other switch needs no handler;
    // formRecord reads it on Save.
    Signals::onActiveChanged(form->passesFolder, [form](bool) { updatePreview(*form); });
    Signals::onClicked(GTK_BUTTON(cancel),
                       [form] { gtk_window_destroy(GTK_WINDOW(form->dialog)); });
    // The form's own parse problems come first, so commit never gets a half-read record. It may
    // run several times, once more for each Save after a refusal.
    Signals::onClicked(GTK_BUTTON(save), [form] {
        auto [record, refusal] = formRecord(*form);
        if (!refusal) {
            refusal = form->commit(record);
        }
        if (refusal) {
            showProblem(*form, refusal);
            return;
        }
        gtk_window_destroy(GTK_WINDOW(form->dialog));
    });
    // The form lives as long as its window.
    g_object_set_data_full(
        G_OBJECT(form->dialog), "kv-form", new std::shared_ptr<Form>(form),
        +[](gpointer data) { delete static_cast<std::shared_ptr<Form>*>(data); });
    // Needed once by hand: the entries were filled before their handlers were connected, so no
    // change signal has drawn the preview yet.
    updatePreview(*form);
    gtk_window_present(GTK_WINDOW(form->dialog));
}

}  // namespace KorvaneSettings
