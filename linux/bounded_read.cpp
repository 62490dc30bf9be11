// SPDX-License-Identifier: MIT
#include "linux/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace KorvaneLinux::BoundedRead {
namespace {

std::string describe(const std::string& what, const std::string& path, int error) {
    return what + " " + path + ": " + std::strerror(error);
}

// A lone "/" is kept, so "/a/b//" becomes "/a/b" and "//" becomes "/".
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

}  // namespace

Result<FileDescriptor> openDirectory(const std::string& path) {
    const std::string bare = withoutTrailingSlashes(path);
    FileDescriptor fd(::open(bare.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.valid())
        return fd;
    // Kept at once, because the lstat below may overwrite errno.
    const int error = errno;
    struct stat facts {};
    // ENOTDIR is also what a plain file gives, so the error alone does not prove a link; lstat
    // looks at the name itself to decide which message fits.
    if ((error == ELOOP || error == ENOTDIR) && ::lstat(bare.c_str(), &facts) == 0 &&
        S_ISLNK(facts.st_mode)) {
        return Result<FileDescriptor>::failure(bare +
                                               " is a symbolic link, not a folder; it is not used");
    }
    return Result<FileDescriptor>::failure(describe("cannot open the folder", bare, error));
}

// The result has three forms: the contents, no value for a missing file, or a failure with its
// reason. Type and size are checked on the open descriptor, so the file examined is the one read
// even if its name is given to another in between.
Result<std::optional<std::string>> readAt(int directory, const std::string& name, std::size_t limit,
                                          const std::string& shownPath, bool followLink) {
    using Outcome = Result<std::optional<std::string>>;
    // O_NONBLOCK makes opening a FIFO return at once; O_NOCTTY keeps a terminal from becoming
    // ours. Neither changes how a regular file reads.
    FileDescriptor fd(
        ::openat(directory, name.c_str(),
                 O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW)));
    if (!fd.valid()) {
        // With followLink, a link whose target is missing also ends here and counts as no file.
        if (errno == ENOENT)
            return Outcome(std::optional<std::string>());
        if (errno == ELOOP)
            return Outcome::failure(shownPath + " is a symbolic link; it is not read");
        return Outcome::failure(describe("cannot open", shownPath, errno));
    }
    struct stat facts {};
    if (::fstat(fd.get(), &facts) != 0)
        return Outcome::failure(describe("cannot examine", shownPath, errno));
    if (!S_ISREG(facts.st_mode))
        return Outcome::failure(shownPath + " is not a regular file; it is not read");
    // A file of exactly the limit is accepted. Refusing by size comes before the buffer is made,
    // so a huge file costs no memory.
    if (facts.st_size < 0 || static_cast<std::size_t>(facts.st_size) > limit) {
        return Outcome::failure(shownPath + " holds " + std::to_string(facts.st_size) +
                                " bytes, more than the " + std::to_string(limit) +
                                " a shared file may hold; it is not read");
    }
    std::string contents;
    // The size is only a first guess, since the file may grow or shrink before it is read; the
    // loop goes on until read reports the end.
    contents.resize(static_cast<std::size_t>(facts.st_size));
    std::size_t have = 0;
    // One byte past the limit tells a file that grew while it was read from one that did not.
    for (;;) {
        // A full buffer does not yet mean the end of the file. With a limit of 100 and a file of
        // 10 bytes, the buffer grows to 101 and the next read returns 0, leaving 10. If the file
        // has grown to 150, have reaches 101 and the loop stops there.
        if (have == contents.size()) {
            if (contents.size() > limit)
                break;
            contents.resize(std::min(limit + 1, contents.size() + 65536));
        }
        const ssize_t got = ::read(fd.get(), contents.data() + have, contents.size() - have);
        if (got < 0) {
            // A signal interrupted the call before it read anything, so the same read is tried
            // again.
            if (errno == EINTR)
                continue;
            return Outcome::failure(describe("cannot read", shownPath, errno));
        }
        if (got == 0)
            break;
        // A read may return less than asked for; the next one continues behind what is there.
        have += static_cast<std::size_t>(got);
    }
    if (have > limit) {
        return Outcome::failure(shownPath + " grew past " + std::to_string(limit) +
                                " bytes while it was read; it is not read");
    }
    // Cuts off the part of the buffer that was never filled, which is there whenever the loop
    // ended by reaching the end of a file with room left.
    contents.resize(have);
    return Outcome(std::optional<std::string>(std::move(contents)));
}

Result<std::optional<std::string>> readPath(const std::string& path, std::size_t limit) {
    using Outcome = Result<std::optional<std::string>>;
    const std::string bare = withoutTrailingSlashes(path);
    const auto slash = bare.rfind('/');
    // "key" is looked for in ".", "/key" in "/", and "/a/b/key" in "/a/b".
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : bare.substr(0, slash);
    const std::string name = slash == std::string::npos ? bare : bare.substr(slash + 1);
    // The folder the file is in is taken as itself too: a folder replaced by a link would
    // hand the reader another folder's file of the same name.
    FileDescriptor directory(
        ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!directory.valid()) {
        // A missing folder means a missing file, so it gives no value, as readAt does.
        if (errno == ENOENT)
            return Outcome(std::optional<std::string>());
        // Opened again only to get the reason in words, including whether the folder is a link.
        // Should it open this time, the answer is still a failure.
        auto opened = openDirectory(folder);
        return Outcome::failure(opened ? describe("cannot open the folder", folder, ENOENT)
                                       : opened.reason());
    }
    return readAt(directory.get(), name, limit, bare);
}

}  // namespace KorvaneLinux::BoundedRead
