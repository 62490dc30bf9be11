// SPDX-License-Identifier: MIT
#include "fronts/gtk4/gtk4_pasteboard.h"

#include <gdk/gdk.h>

#include <utility>

#include "fronts/common/clipboard_payload.h"
#include "linux/glib_handles.h"

namespace KorvaneFinderSync {

namespace {

namespace GLibHandles = KorvaneLinux::GLibHandles;

GdkClipboard* defaultClipboard() {
    GdkDisplay* display = gdk_display_get_default();
    return display ? gdk_display_get_clipboard(display) : nullptr;
}

}  // namespace

// Emptying the clipboard and then setting it are two changes of the X selection's owner in a row,
// after which readers often hang waiting for an answer; setting new content replaces the old in
// one. So the emptying is left to the next write, which replaces the content, or empties it when
// it has nothing to offer.
void Gtk4Pasteboard::clearContents() {
    clearPending_ = true;
}

void Gtk4Pasteboard::writeObjects(const std::vector<PasteboardItem>& items) {
    const bool clear = std::exchange(clearPending_, false);
    GdkClipboard* clipboard = defaultClipboard();
    if (!clipboard)
        return;
    const ClipboardPayload payload = clipboardPayload(items);
    if (payload.isEmpty()) {
        if (clear)
            gdk_clipboard_set_content(clipboard, nullptr);
        return;
    }

    GdkContentProvider* providers[2] = {nullptr, nullptr};
    guint count = 0;
    if (!payload.uriList.empty()) {
        const GLibHandles::Bytes bytes(g_bytes_new(payload.uriList.data(), payload.uriList.size()));
        providers[count++] = gdk_content_provider_new_for_bytes("text/uri-list", bytes.get());
    }
    if (payload.text) {
        // A typed string is what GTK offers as text/plain;charset=utf-8 and the X11 text targets.
        providers[count++] = gdk_content_provider_new_typed(G_TYPE_STRING, payload.text->c_str());
    }
    const GLibHandles::Object<GdkContentProvider> content(
        gdk_content_provider_new_union(providers, count));
    gdk_clipboard_set_content(clipboard, content.get());
}

}  // namespace KorvaneFinderSync
