// SPDX-License-Identifier: MIT
#include "finder_extension/terminal/terminal_pasteboard.h"

#include <glib.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "linux/file_descriptor.h"
#include "linux/glib_handles.h"

namespace KorvaneFinderSync {
namespace {

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// The clipboard tool for this session, as argv, or empty.
std::vector<std::string> clipboardCommand() {
    if (isSet("WAYLAND_DISPLAY")) {
        if (KorvaneLinux::GLibHandles::Chars tool(g_find_program_in_path("wl-copy")); tool)
            return {tool.get()};
    }
    if (isSet("DISPLAY")) {
        if (KorvaneLinux::GLibHandles::Chars tool(g_find_program_in_path("xclip")); tool)
            return {tool.get(), "-selection", "clipboard"};
    }
    return {};
}

}  // namespace

TerminalPasteboard::TerminalPasteboard(std::function<void(const std::string&)> onCopy)
    : onCopy_(std::move(onCopy)) {}

void TerminalPasteboard::clearContents() {}

void TerminalPasteboard::writeObjects(const std::vector<PasteboardItem>& items) {
    const std::string text = textOf(items);
    writeDesktopClipboard(text);
    if (onCopy_)
        onCopy_(text);
}

std::string TerminalPasteboard::textOf(const std::vector<PasteboardItem>& items) {
    std::string text;
    bool first = true;
    for (const auto& item : items) {
        for (const auto& [type, contents] : item.contents) {
            if (type != PasteboardType::string)
                continue;
            if (!first)
                text += "\n";
            text += contents;
            first = false;
        }
    }
    return text;
}

bool TerminalPasteboard::writeDesktopClipboard(const std::string& text) {
    const auto command = clipboardCommand();
    if (command.empty())
        return false;
    std::vector<char*> argv;
    for (const auto& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int input = -1;
    // The tool keeps serving the clipboard after we are gone; it is not our child to wait for.
    if (!g_spawn_async_with_pipes(
            nullptr, argv.data(), nullptr,
            static_cast<GSpawnFlags>(G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
            nullptr, nullptr, nullptr, &input, nullptr, nullptr, nullptr))
        return false;
    const KorvaneLinux::FileDescriptor tool(input);
    std::size_t written = 0;
    while (written < text.size()) {
        const auto n = write(tool.get(), text.data() + written, text.size() - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    return written == text.size();
}

}  // namespace KorvaneFinderSync
