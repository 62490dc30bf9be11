// SPDX-License-Identifier: MIT
#include "host/src/host_dialogs.h"

#include <gtk/gtk.h>
#ifdef KV_HAVE_ADWAITA
#include <adwaita.h>
#endif

#include <memory>
#include <optional>
#include <utility>

#include "host/src/dialog_parent.h"
#include "host/src/host_text.h"
#include "menu_kit/messaging/finder_menu_contract.h"

namespace KorvaneHost::HostDialogs {
namespace {

constexpr const char* kCancel = "cancel";
constexpr const char* kConfirm = "confirm";

int open = 0;

struct Answer {
    std::function<void(bool)> answered;
};

void finished(Answer* answer, bool confirmed) {
    --open;
    if (answer->answered) {
        // Once only, whatever ends the dialog.
        auto answered = std::exchange(answer->answered, nullptr);
        answered(confirmed);
    }
}

void deleteAnswer(gpointer answer, GClosure*) {
    delete static_cast<Answer*>(answer);
}

#ifdef KV_HAVE_ADWAITA

// libadwaita 1.6 deprecates the message dialog for the alert dialog, which is no window but lives
// in one (a window of the asking program's own, or else one made for it). The host has no window,
// and the file manager's is not its to take, so the message dialog stays: a window of its own,
// which the desktop finds by its title, made transient for the file manager's window across the
// process boundary.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

void responded(AdwMessageDialog*, const char* response, gpointer answer) {
    finished(static_cast<Answer*>(answer), g_strcmp0(response, kConfirm) == 0);
}

// The message dialog's own widest. Recent libadwaita keeps a message dialog at its narrowest
// once its buttons side by side need more than that, and then stacks them with the last one,
// the destructive one, above Cancel: "Abbrechen" and "Löschen" already do. At this width two
// buttons of such labels fit side by side, Cancel first.
constexpr int kDialogWidth = 372;

GtkWidget* messageDialog(const std::string& title, const std::string& body) {
    GtkWidget* dialog = adw_message_dialog_new(nullptr, title.c_str(), nullptr);
    if (!body.empty()) {
        adw_message_dialog_set_body(ADW_MESSAGE_DIALOG(dialog), body.c_str());
    }
    gtk_widget_set_size_request(dialog, kDialogWidth, -1);
    return dialog;
}

void addQuestionResponses(GtkWidget* dialog, const Question& question) {
    auto* message = ADW_MESSAGE_DIALOG(dialog);
    adw_message_dialog_add_responses(message, kCancel, question.cancelLabel.c_str(), kConfirm,
                                     question.confirmLabel.c_str(), nullptr);
    adw_message_dialog_set_response_appearance(message, kConfirm, ADW_RESPONSE_DESTRUCTIVE);
    adw_message_dialog_set_default_response(message, kCancel);
    adw_message_dialog_set_close_response(message, kCancel);
}

void addCloseResponse(GtkWidget* dialog, const std::string& close) {
    adw_message_dialog_add_response(ADW_MESSAGE_DIALOG(dialog), kCancel, close.c_str());
}

G_GNUC_END_IGNORE_DEPRECATIONS

#else

void responded(GtkDialog* dialog, int response, gpointer answer) {
    finished(static_cast<Answer*>(answer), response == GTK_RESPONSE_ACCEPT);
    gtk_window_destroy(GTK_WINDOW(dialog));
}

GtkWidget* messageDialog(const std::string& title, const std::string& body) {
    GtkWidget* dialog =
        gtk_message_dialog_new(nullptr, GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_WARNING,
                               GTK_BUTTONS_NONE, "%s", title.c_str());
    if (!body.empty()) {
        gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", body.c_str());
    }
    return dialog;
}

void addQuestionResponses(GtkWidget* dialog, const Question& question) {
    gtk_dialog_add_button(GTK_DIALOG(dialog), question.cancelLabel.c_str(), GTK_RESPONSE_CANCEL);
    GtkWidget* confirm = gtk_dialog_add_button(GTK_DIALOG(dialog), question.confirmLabel.c_str(),
                                               GTK_RESPONSE_ACCEPT);
    gtk_widget_add_css_class(confirm, "destructive-action");
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
}

void addCloseResponse(GtkWidget* dialog, const std::string& close) {
    gtk_dialog_add_button(GTK_DIALOG(dialog), close.c_str(), GTK_RESPONSE_CANCEL);
}

#endif

void show(GtkWidget* dialog, const std::optional<KorvaneLinux::ParentWindow>& parent,
          std::function<void(bool)> answered) {
    ++open;
    g_signal_connect_data(dialog, "response", G_CALLBACK(responded),
                          new Answer{std::move(answered)}, deleteAnswer, GConnectFlags(0));
    gtk_window_set_title(GTK_WINDOW(dialog), "Korvane");
    if (parent) {
        DialogParent::standOver(dialog, *parent);
    }
    gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace

bool start() {
    static bool started = false;
    if (started) {
        return true;
    }
    // The host took its locale at start, and its catalogue chose the language from it.
    gtk_disable_setlocale();
    if (!gtk_init_check()) {
        return false;
    }
#ifdef KV_HAVE_ADWAITA
    adw_init();
#endif
    gtk_window_set_default_icon_name(
        std::string(FinderMenuKit::FinderMenuContract::hostBundleID).c_str());
    started = true;
    return true;
}

void ask(const Question& question, std::function<void(bool confirmed)> answered) {
    GtkWidget* dialog = messageDialog(question.title, question.body);
    addQuestionResponses(dialog, question);
    show(dialog, question.parentWindow, std::move(answered));
}

void alert(const Notice& notice) {
    GtkWidget* dialog = messageDialog(notice.title, notice.body);
    addCloseResponse(dialog, HostText::localized("好"));
    show(dialog, notice.parentWindow, nullptr);
}

int openCount() {
    return open;
}

}  // namespace KorvaneHost::HostDialogs
