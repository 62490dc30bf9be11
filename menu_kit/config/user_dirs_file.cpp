// SPDX-License-Identifier: MIT
#include "menu_kit/config/user_dirs_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "menu_kit/text/posix_path.h"

namespace FinderMenuKit::UserDirsFile {
namespace {

// The tools write a dozen short lines; anything much larger is not such a file.
constexpr off_t kMaxSize = 64 * 1024;

std::string_view trimmedLeft(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

// Parses one line from left to right and gives up with nothing at the first part that does not
// fit. Text after the closing quote is not looked at.
std::optional<std::string> valueOfLine(std::string_view line, std::string_view key,
                                       const std::string& home) {
    line = trimmedLeft(line);
    if (line.substr(0, key.size()) != key)
        return std::nullopt;
    // The "=" must follow the key, blanks aside, so a longer name that merely starts with the key
    // does not match.
    line = trimmedLeft(line.substr(key.size()));
    if (line.empty() || line.front() != '=')
        return std::nullopt;
    line = trimmedLeft(line.substr(1));
    if (line.empty() || line.front() != '"')
        return std::nullopt;
    line.remove_prefix(1);

    std::string path;
    constexpr std::string_view kHome = "$HOME";
    // "$HOME" counts only as a whole name: "$HOMEDIR/x" falls to the next branch and is rejected,
    // since it does not start with "/".
    if (line.substr(0, kHome.size()) == kHome &&
        (line.size() == kHome.size() || line[kHome.size()] == '/' || line[kHome.size()] == '"')) {
        // The home path goes in before the loop, so quotes or backslashes in it are not treated as
        // shell syntax.
        path = home;
        line.remove_prefix(kHome.size());
    } else if (line.empty() || line.front() != '/') {
        return std::nullopt;
    }
    bool closed = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            closed = true;
            break;
        }
        // A backslash gives the next character literally, so \" adds a quote instead of ending the
        // value.
        if (c == '\\' && i + 1 < line.size()) {
            path.push_back(line[++i]);
        } else {
            path.push_back(c);
        }
    }
    if (!closed)
        return std::nullopt;
    return std::string(PosixPath::withoutTrailingSlashes(path));
}

}  // namespace

std::string read(const std::string& configHome) {
    const std::string path = PosixPath::joined(configHome, "user-dirs.dirs");
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return "";
    std::string contents;
    struct stat info {};
    // The check is made on the open descriptor, so it describes the very file that is read, even
    // if the name is replaced meanwhile.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxSize) {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            // The limit is tested again because the file can grow after fstat. The chunk that
            // would exceed it is dropped and the earlier ones are kept.
            if (got <= 0 || contents.size() + static_cast<std::size_t>(got) > kMaxSize)
                break;
            contents.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    return contents;
}

std::optional<std::string> value(std::string_view contents, std::string_view key,
                                 const std::string& home) {
    std::optional<std::string> found;
    while (!contents.empty()) {
        const std::size_t end = contents.find('\n');
        const std::string_view line = contents.substr(0, end);
        // Only a line that parses replaces the result, so a malformed later line leaves the
        // earlier value standing.
        if (auto lineValue = valueOfLine(line, key, home))
            found = std::move(lineValue);
        if (end == std::string_view::npos)
            break;
        contents.remove_prefix(end + 1);
    }
    return found;
}

}  // namespace FinderMenuKit::UserDirsFile
