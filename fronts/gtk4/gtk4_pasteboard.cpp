// SPDX-License-Identifier: MIT
#include "fronts/gtk4/gtk4_pasteboard.h"

#include <gdk/gdk.h>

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

void Gtk4Pasteboard::clearContents() {
    if (GdkClipboard* clipboard = defaultClipboard())
        gdk_clipboard_set_content(clipboard, nullptr);
}

void Gtk4Pasteboard::writeObjects(const std::vector<PasteboardItem>& items) {
    GdkClipboard* clipboard = defaultClipboard();
    const ClipboardPayload payload = clipboardPayload(items);
    if (!clipboard || payload.isEmpty())
        return;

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
