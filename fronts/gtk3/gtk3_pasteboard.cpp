// SPDX-License-Identifier: MIT
#include "fronts/gtk3/gtk3_pasteboard.h"

#include <gtk/gtk.h>

#include <string>
#include <utility>
#include <vector>

#include "fronts/common/clipboard_payload.h"

namespace KorvaneFinderSync {

namespace {

enum Target : guint { utf8Text, uriList, gnomeCopied };

// What the clipboard hands out until another owner takes it.
struct Offer {
    ClipboardPayload payload;
    std::string copiedFiles;
};

void provide(GtkClipboard*, GtkSelectionData* selection, guint target, gpointer data) {
    const auto* offer = static_cast<const Offer*>(data);
    switch (target) {
        case utf8Text:
            if (offer->payload.text)
                gtk_selection_data_set_text(selection, offer->payload.text->c_str(),
                                            static_cast<gint>(offer->payload.text->size()));
            break;
        case uriList:
        case gnomeCopied: {
            const std::string& bytes =
                target == uriList ? offer->payload.uriList : offer->copiedFiles;
            gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
                                   reinterpret_cast<const guchar*>(bytes.data()),
                                   static_cast<gint>(bytes.size()));
            break;
        }
    }
}

void drop(GtkClipboard*, gpointer data) {
    delete static_cast<Offer*>(data);
}

GtkClipboard* defaultClipboard() {
    GdkDisplay* display = gdk_display_get_default();
    return display ? gtk_clipboard_get_for_display(display, GDK_SELECTION_CLIPBOARD) : nullptr;
}

}  // namespace

// Releasing the selection and then taking it are two changes of its owner in a row, which can
// leave readers waiting for an answer; taking it with the new offer replaces the old in one. So
// the release is left to the next write, which replaces the offer, or releases it when it has
// nothing to offer.
void Gtk3Pasteboard::clearContents() {
    clearPending_ = true;
}

void Gtk3Pasteboard::writeObjects(const std::vector<PasteboardItem>& items) {
    const bool clear = std::exchange(clearPending_, false);
    GtkClipboard* clipboard = defaultClipboard();
    if (!clipboard)
        return;
    auto* offer = new Offer{clipboardPayload(items), {}};
    if (offer->payload.isEmpty()) {
        delete offer;
        if (clear)
            gtk_clipboard_clear(clipboard);
        return;
    }
    offer->copiedFiles = gnomeCopiedFiles(offer->payload);

    std::vector<GtkTargetEntry> targets;
    auto add = [&targets](const char* name, Target target) {
        targets.push_back(GtkTargetEntry{const_cast<gchar*>(name), 0, target});
    };
    if (offer->payload.text) {
        add("UTF8_STRING", utf8Text);
        add("text/plain;charset=utf-8", utf8Text);
    }
    if (!offer->payload.uriList.empty()) {
        add("text/uri-list", uriList);
        add("x-special/gnome-copied-files", gnomeCopied);
    }
    // GTK takes the offer only when it becomes the owner; otherwise nothing frees it later.
    if (!gtk_clipboard_set_with_data(clipboard, targets.data(), static_cast<guint>(targets.size()),
                                     provide, drop, offer)) {
        delete offer;
        return;
    }
    // A clipboard manager may keep the text after the file manager quits.
    gtk_clipboard_set_can_store(clipboard, nullptr, 0);
}

}  // namespace KorvaneFinderSync
