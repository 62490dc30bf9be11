// SPDX-License-Identifier: MIT
#include "finder_extension/platform/file_url.h"

#include <cstring>

#include "menu_kit/text/hex_digit.h"
#include "menu_kit/text/posix_path.h"

namespace KorvaneFinderSync {
namespace {

int hexValue(char c) {
    return FinderMenuKit::Text::asciiHexDigitValue(static_cast<unsigned char>(c));
}

bool staysUnescaped(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    // strchr also finds the terminating null, so a null byte is ruled out separately. The percent
    // sign is not listed: "a%b" becomes "a%25b" and decodes back.
    return std::strchr("-._~!$&'()*+,;=:@/", c) != nullptr && c != '\0';
}

std::string percentEncoded(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(path.size());
    // Unsigned bytes keep the shift below within 0 to 15: 0xC3 becomes "%C3".
    for (unsigned char c : path) {
        if (staysUnescaped(c)) {
            text.push_back(static_cast<char>(c));
        } else {
            text.push_back('%');
            text.push_back(kHex[c >> 4]);
            text.push_back(kHex[c & 0x0F]);
        }
    }
    return text;
}

}  // namespace

FileURL FileURL::fromPath(std::string_view path, bool isDirectory) {
    FileURL url;
    url.path_ = FinderMenuKit::PosixPath::withoutTrailingSlashes(path);
    url.isDirectory_ = isDirectory || url.path_ == "/";
    url.urlText_ = "file://" + percentEncoded(url.path_);
    if (url.isDirectory_ && url.urlText_.back() != '/')
        url.urlText_.push_back('/');
    return url;
}

std::optional<FileURL> FileURL::fromURLText(std::string_view text) {
    constexpr std::string_view kScheme = "file://";
    if (text.substr(0, kScheme.size()) != kScheme)
        return std::nullopt;
    text.remove_prefix(kScheme.size());
    if (text.substr(0, 9) == "localhost")
        text.remove_prefix(9);
    if (text.empty() || text.front() != '/')
        return std::nullopt;
    std::string path;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A percent sign without two hex digits after it stays as it is: "a%2" is kept, while
        // "a%20b" becomes "a b".
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            path.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            path.push_back(text[i]);
        }
    }
    // The trailing slash has to be read from the text here, since fromPath strips it from the
    // path.
    return fromPath(path, text.back() == '/');
}

std::string FileURL::lastPathComponent() const {
    return std::string(FinderMenuKit::PosixPath::lastComponent(path_));
}

FileURL FileURL::deletingLastPathComponent() const {
    // A URL without a path stands for the root here, not for the working directory.
    if (path_.empty())
        return fromPath("/", true);
    return fromPath(FinderMenuKit::PosixPath::parent(path_), true);
}

}  // namespace KorvaneFinderSync
