// SPDX-License-Identifier: MIT
#include "linux/hidden_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "linux/file_descriptor.h"

namespace KorvaneLinux::HiddenFile {
namespace {

// Splits the text of a hidden-names list into lines and names, and reads such a list from disk
// within a fixed size limit. A read examines the path, opens it, then examines the open descriptor
// by the same rules, because the path may lead to something else by then. Problems come back as a
// status with a reason, while a file or parent folder that is not there counts as missing. The
// identity built from a file's status lets a later look at the path be compared with an earlier
// read.
Identity identityOf(const struct stat& status) {
    constexpr long long nsPerSecond = 1'000'000'000;
    return {status.st_dev, status.st_ino, status.st_size,
            status.st_ctim.tv_sec * nsPerSecond + status.st_ctim.tv_nsec};
}

ReadResult failure(ReadStatus status, std::string reason) {
    ReadResult result;
    result.status = status;
    result.reason = std::move(reason);
    return result;
}

// The error number comes in as an argument, so building the message cannot disturb it. ENOTDIR
// means a parent in the path is no folder, so no list can stand there.
ReadResult failureOf(std::string_view what, const std::string& path, int error) {
    if (error == ENOENT || error == ENOTDIR)
        return failure(ReadStatus::missing, "");
    return failure(ReadStatus::failed,
                   std::string(what) + " " + path + ": " + std::strerror(error));
}

// Refuses what must not be read, from what the file system says of it.
std::optional<ReadResult> refusal(const struct stat& status, const std::string& path) {
    // Only lstat reports a link as such; a status from stat or fstat describes the target.
    if (S_ISLNK(status.st_mode))
        return failure(ReadStatus::refused, path + " is a symbolic link");
    if (!S_ISREG(status.st_mode))
        return failure(ReadStatus::refused, path + " is not a regular file");
    // Exactly 1048576 bytes still pass; 1048577 do not.
    if (static_cast<unsigned long long>(status.st_size) > maxBytes)
        return failure(ReadStatus::refused, path + " is larger than 1 MiB");
    return std::nullopt;
}

}  // namespace

// The views point into the caller's buffer, which must outlive the result.
std::vector<Line> lines(std::string_view contents) {
    std::vector<Line> result;
    while (!contents.empty()) {
        const auto end = contents.find('\n');
        const std::string_view text = contents.substr(0, end);
        std::string_view name = text;
        if (name.ends_with('\r'))
            name.remove_suffix(1);
        result.push_back({text, name});
        // A final line feed starts no further line: "a\nb\n" and "a\nb" both give two.
        if (end == std::string_view::npos)
            break;
        contents.remove_prefix(end + 1);
    }
    return result;
}

// Names are copied out of the text, and a name listed twice is kept once.
Names parse(std::string_view contents) {
    Names names;
    for (const Line& line : lines(contents)) {
        if (!line.name.empty())
            names.emplace(line.name);
    }
    return names;
}

bool canList(std::string_view name) {
    return !name.empty() && name.find_first_of("\r\n") == std::string_view::npos;
}

ReadResult read(const std::string& path, Links links) {
    // Examined before it is opened, so that a device or a pipe is never opened at all; the open
    // below does not block either, should one be put in place in between.
    struct stat before {};
    // A dangling link is therefore missing when links are followed, but refused when they are not.
    const int looked =
        links == Links::follow ? ::stat(path.c_str(), &before) : ::lstat(path.c_str(), &before);
    if (looked != 0)
        return failureOf("cannot examine", path, errno);
    if (auto refused = refusal(before, path))
        return std::move(*refused);

    // O_NONBLOCK lets the open of a pipe without a writer return at once, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const int flags =
        O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (links == Links::refuse ? O_NOFOLLOW : 0);
    FileDescriptor fd(::open(path.c_str(), flags));
    if (!fd.valid()) {
        // With O_NOFOLLOW, ELOOP tells of a link put in place since lstat; when links are followed
        // it is an ordinary failure.
        if (errno == ELOOP && links == Links::refuse)
            return failure(ReadStatus::refused, path + " is a symbolic link");
        return failureOf("cannot open", path, errno);
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        return failureOf("cannot examine", path, errno);
    if (auto refused = refusal(status, path))
        return std::move(*refused);

    ReadResult result;
    // Room for one byte more than the file had, which tells a file that grew since; it may grow
    // up to one byte past the limit, which tells a file that grew too far.
    result.contents.resize(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        // A 4-byte file starts with room for 5. If all 5 fill, the room doubles to 10, and so on
        // up to maxBytes + 1. The extra byte also keeps an empty file from starting at zero, which
        // doubling could not enlarge.
        if (filled == result.contents.size()) {
            if (filled > maxBytes)
                break;
            result.contents.resize(std::min(filled * 2, maxBytes + 1));
        }
        const ssize_t got =
            ::read(fd.get(), result.contents.data() + filled, result.contents.size() - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return failureOf("cannot read", path, errno);
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > maxBytes)
        return failure(ReadStatus::refused, path + " is larger than 1 MiB");
    // Cuts off the unused room, which would otherwise remain as NUL bytes.
    result.contents.resize(filled);
    result.status = ReadStatus::ok;
    // Taken from the open descriptor before the first byte was read, so it belongs to the file
    // read, whatever stands at the path now.
    result.identity = identityOf(status);
    // Drops the file type bits: 0100644 becomes 0644.
    result.permissions = status.st_mode & 07777;
    return result;
}

// Follows links as read() does with Links::follow, so the two identities can be compared. Whatever
// makes stat fail, the default, missing, is returned.
Look look(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return {};
    if (!S_ISREG(status.st_mode))
        return {Presence::other, {}};
    return {Presence::regularFile, identityOf(status)};
}

}  // namespace KorvaneLinux::HiddenFile
