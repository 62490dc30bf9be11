// SPDX-License-Identifier: MIT
#include "host/src/path_admission.h"

#include <climits>

#include "menu_kit/text/canonical_text.h"

namespace KorvaneHost::PathAdmission {
namespace {

// Enough to recognise a path in a notification.
constexpr std::size_t kShownBytes = 160;

// The length of the UTF-8 sequence that starts `text`, or 0 when none does.
std::size_t sequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text.front());
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || length > text.size() ||
        !FinderMenuKit::Text::isValidUTF8(text.substr(0, length))) {
        return 0;
    }
    return length;
}

}  // namespace

KorvaneLinux::Status check(std::string_view path) {
    using KorvaneLinux::Status;
    if (path.find('\0') != std::string_view::npos) {
        return Status::failure("a path holds a NUL character: " + printable(path));
    }
    if (path.empty() || path.front() != '/') {
        return Status::failure("a path is not absolute: " + printable(path));
    }
    if (path.size() >= PATH_MAX) {
        return Status::failure("a path is longer than " + std::to_string(PATH_MAX - 1) +
                               " bytes: " + printable(path));
    }
    if (!FinderMenuKit::Text::isValidUTF8(path)) {
        return Status::failure("a path is not UTF-8: " + printable(path));
    }
    return Status::success();
}

KorvaneLinux::Status check(const FinderMenuKit::FinderClickPayload& click) {
    for (const std::string& path : click.selectedPaths) {
        if (auto checked = check(path); !checked) {
            return checked;
        }
    }
    if (click.targetPath && !click.targetPath->empty()) {
        return check(*click.targetPath);
    }
    return KorvaneLinux::Status::success();
}

std::string printable(std::string_view path) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    while (!path.empty() && shown.size() < kShownBytes) {
        const auto byte = static_cast<unsigned char>(path.front());
        const std::size_t length = sequenceLength(path);
        if (byte == 0) {
            shown += "\\0";
        } else if (length == 0 || byte < 0x20 || byte == 0x7F || byte == '\\') {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
        } else {
            shown.append(path.substr(0, length));
            path.remove_prefix(length);
            continue;
        }
        path.remove_prefix(1);
    }
    if (!path.empty()) {
        shown += "…";
    }
    return shown;
}

}  // namespace KorvaneHost::PathAdmission
