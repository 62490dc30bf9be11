// SPDX-License-Identifier: MIT
#include "host/shared_state/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

#include "linux/bounded_read.h"
#include "linux/file_descriptor.h"
#include "menu_kit/text/posix_path.h"

namespace KorvaneHost::PrivateFiles {
namespace {

// Reads and writes files so that a reader never meets a half-written one. Each write goes to a
// hidden temporary in the target's directory, which gets its mode, is flushed and closed, and then
// takes the final name: by rename where an old file may be replaced, by link where it may not.
// Some functions take a path; others work relative to a directory handle that must be opened
// first. errno is saved before a temporary is removed, since the removal may overwrite it.
std::string describe(std::string_view what, const std::string& path, int error) {
    return std::string(what) + " " + path + ": " + std::strerror(error);
}

using KorvaneLinux::FileDescriptor;
using KorvaneLinux::Result;
using KorvaneLinux::Status;

// A hidden sibling of the target, so the final rename or link never crosses file systems.
Result<std::string> writeTemporarySibling(const std::string& target, std::string_view contents,
                                          unsigned mode) {
    namespace PosixPath = FinderMenuKit::PosixPath;
    // For /a/key the pattern is /a/.key.XXXXXX, whose six X mkostemp() replaces.
    std::string pattern = PosixPath::joined(
        PosixPath::parent(target), "." + std::string(PosixPath::lastComponent(target)) + ".XXXXXX");
    // mkostemp() rewrites its argument in place, so it needs a writable buffer ending in a null;
    // the name it chose is read back from there.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    FileDescriptor fd(::mkostemp(buffer.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        return Result<std::string>::failure(describe("cannot create a file beside", target, errno));
    }
    std::string temporary(buffer.data());
    int error = 0;
    // fchmod() sets the exact mode, which a mode given at creation would not guarantee because of
    // the umask. The chain stops at the first step that fails, so errno belongs to that step.
    if (::fchmod(fd.get(), static_cast<mode_t>(mode)) != 0 || !writeAll(fd.get(), contents) ||
        ::fsync(fd.get()) != 0) {
        error = errno;
    }
    // Closing can be the first call to report a failed write on some file systems; an earlier
    // error is kept, being nearer the cause.
    if (!fd.close() && error == 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Result<std::string>::failure(describe("cannot write", temporary, error));
    }
    return temporary;
}

}  // namespace

bool writeAll(int fd, std::string_view contents) {
    // write() may take fewer bytes than offered, so the view shrinks by what was taken: after 4 of
    // 10 bytes, 6 remain. Empty contents succeed without a call.
    while (!contents.empty()) {
        ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

namespace {

// The handle's directory is ours and closed to others: tightened when it is ours but open.
Status checkOwnDirectory(const FileDescriptor& fd, const std::string& path, bool tighten) {
    // Examines the open handle and not the path, so the answer holds for the very directory used
    // afterwards, even if the path changes.
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return Status::failure(describe("cannot examine", path, errno));
    }
    if (info.st_uid != ::geteuid()) {
        return Status::failure(path + " belongs to another user; it is not used");
    }
    // The mask includes the setuid, setgid and sticky bits, so 01700 is not taken for 0700.
    if ((info.st_mode & 07777) == 0700) {
        return Status::success();
    }
    // Without tightening, only write permission for group or others refuses: 0755 & 0022 is 0 and
    // passes, 0775 & 0022 is 0020 and fails.
    if (!tighten && (info.st_mode & 0022) != 0) {
        return Status::failure(path + " may be written by other users; it is not used");
    }
    if (tighten && ::fchmod(fd.get(), 0700) != 0) {
        return Status::failure(describe("cannot make private", path, errno));
    }
    return Status::success();
}

// A hidden sibling name no other writer picks at the same time.
std::string temporaryName(const std::string& name) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // One generator per thread, seeded once, needs no locking. A clash of names does no harm:
    // O_EXCL in writeTemporaryAt() detects it.
    thread_local std::mt19937 random{std::random_device{}()};
    // The range is inclusive and sizeof counts the final null: 36 characters give a sizeof of 37
    // and indexes 0 to 35.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string result = "." + name + ".";
    for (int i = 0; i < 8; ++i) {
        result += kLetters[pick(random)];
    }
    return result;
}

// The temporary's name in the directory.
Result<std::string> writeTemporaryAt(const FileDescriptor& directory, const std::string& name,
                                     std::string_view contents, unsigned mode,
                                     const std::string& shownPath) {
    // Only a name already taken leads to another attempt; any other error returns at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = temporaryName(name);
        // O_CREAT with O_EXCL fails on whatever already has the name, a link included, so the file
        // is new. It starts at 0600 and gets the requested mode only through fchmod() below.
        FileDescriptor fd(::openat(directory.get(), temporary.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd.valid()) {
            if (errno == EEXIST) {
                continue;
            }
            return Result<std::string>::failure(
                describe("cannot create a file beside", shownPath, errno));
        }
        int error = 0;
        if (::fchmod(fd.get(), static_cast<mode_t>(mode)) != 0 || !writeAll(fd.get(), contents) ||
            ::fsync(fd.get()) != 0) {
            error = errno;
        }
        if (!fd.close() && error == 0) {
            error = errno;
        }
        if (error != 0) {
            ::unlinkat(directory.get(), temporary.c_str(), 0);
            return Result<std::string>::failure(describe("cannot write beside", shownPath, error));
        }
        return temporary;
    }
    return Result<std::string>::failure("cannot find a free name beside " + shownPath);
}

}  // namespace

// Keeps the outcome and closes the handle, so a function given the path later has to open the
// directory anew.
Status ensurePrivateDirectory(const std::string& path) {
    return openPrivateDirectory(path).status();
}

KorvaneLinux::Result<FileDescriptor> openPrivateDirectory(const std::string& path) {
    using Opened = KorvaneLinux::Result<FileDescriptor>;
    if (path.empty()) {
        return Opened::failure("no directory given");
    }
    // Parents first; each one we create is private too, and existing ones are left as they are.
    for (std::size_t end = path.find('/', 1); end != std::string::npos;
         end = path.find('/', end + 1)) {
        // For /a/b/c the loop makes /a and then /a/b; the search starts at index 1 to skip the
        // root, and the last component is left to the mkdir() below.
        std::string parent = path.substr(0, end);
        if (::mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST) {
            return Opened::failure(describe("cannot create", parent, errno));
        }
    }
    // EEXIST says only that something has this name; the open and the ownership check below decide
    // whether it will do.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return Opened::failure(describe("cannot create", path, errno));
    }
    auto fd = KorvaneLinux::BoundedRead::openDirectory(path);
    if (!fd) {
        return fd;
    }
    if (Status own = checkOwnDirectory(fd.value(), path, /*tighten=*/true); !own) {
        return Opened::failure(own.reason());
    }
    return fd;
}

KorvaneLinux::Result<std::optional<FileDescriptor>> openExistingDirectory(const std::string& path) {
    using Opened = KorvaneLinux::Result<std::optional<FileDescriptor>>;
    struct stat info {};
    // lstat() follows a link whose name ends in a slash, so trailing slashes are removed: "/a/b//"
    // becomes "/a/b", while "/" stays.
    std::string bare = path;
    while (bare.size() > 1 && bare.back() == '/') {
        bare.pop_back();
    }
    // Only a missing entry gives the empty result. After any other error the open below is still
    // tried and supplies the reason if it fails.
    if (::lstat(bare.c_str(), &info) != 0 && errno == ENOENT) {
        return Opened(std::optional<FileDescriptor>());
    }
    auto fd = KorvaneLinux::BoundedRead::openDirectory(path);
    if (!fd) {
        return Opened::failure(fd.reason());
    }
    if (Status own = checkOwnDirectory(fd.value(), bare, /*tighten=*/false); !own) {
        return Opened::failure(own.reason());
    }
    return Opened(std::optional<FileDescriptor>(std::move(fd).value()));
}

Result<std::optional<std::string>> readFile(const std::string& path, bool noFollow) {
    // The last argument says whether links may be followed, hence the negation.
    return KorvaneLinux::BoundedRead::readAt(
        AT_FDCWD, path, KorvaneLinux::BoundedRead::kSharedFileLimit, path, !noFollow);
}

// `name` is resolved from the handle; `shownPath` only words the reason, so both have to mean the
// same file.
Result<std::optional<std::string>> readAt(const FileDescriptor& directory, const std::string& name,
                                          const std::string& shownPath) {
    return KorvaneLinux::BoundedRead::readAt(
        directory.get(), name, KorvaneLinux::BoundedRead::kSharedFileLimit, shownPath);
}

Status replaceAt(const FileDescriptor& directory, const std::string& name,
                 std::string_view contents, unsigned mode, const std::string& shownPath) {
    // The contents are complete and flushed before the rename, so a failure up to here leaves the
    // file at `name` untouched.
    auto temporary = writeTemporaryAt(directory, name, contents, mode, shownPath);
    if (!temporary) {
        return temporary.status();
    }
    // rename() replaces a link standing at the name; it never writes through one.
    if (::renameat(directory.get(), temporary->c_str(), directory.get(), name.c_str()) != 0) {
        int error = errno;
        ::unlinkat(directory.get(), temporary->c_str(), 0);
        return Status::failure(describe("cannot replace", shownPath, error));
    }
    return Status::success();
}

Result<Creation> createAt(const FileDescriptor& directory, const std::string& name,
                          std::string_view contents, unsigned mode, const std::string& shownPath) {
    auto temporary = writeTemporaryAt(directory, name, contents, mode, shownPath);
    if (!temporary) {
        return Result<Creation>::failure(temporary.reason());
    }
    // A hard link gives the finished file a second name and fails if that name is taken, so the
    // check and the creation are one step.
    int result = ::linkat(directory.get(), temporary->c_str(), directory.get(), name.c_str(), 0);
    // Saved before the temporary name is removed, which happens on success too: the contents live
    // on under `name`. The value counts only when `result` is not 0.
    int error = errno;
    ::unlinkat(directory.get(), temporary->c_str(), 0);
    if (result == 0) {
        return Creation::created;
    }
    // Losing to another writer is an outcome and not a failure, so callers such as ensureKey() can
    // read what the other wrote.
    if (error == EEXIST) {
        return Creation::alreadyExists;
    }
    return Result<Creation>::failure(describe("cannot create", shownPath, error));
}

// Creates no parents: when the target's directory is missing, making the temporary fails and so
// does the call.
Status replaceFile(const std::string& path, std::string_view contents, unsigned mode) {
    auto temporary = writeTemporarySibling(path, contents, mode);
    if (!temporary) {
        return temporary.status();
    }
    if (::rename(temporary->c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary->c_str());
        return Status::failure(describe("cannot replace", path, error));
    }
    return Status::success();
}

Result<Creation> createFile(const std::string& path, std::string_view contents, unsigned mode) {
    auto temporary = writeTemporarySibling(path, contents, mode);
    if (!temporary) {
        return Result<Creation>::failure(temporary.reason());
    }
    // link() fails with EEXIST instead of replacing, which rename() would do.
    int result = ::link(temporary->c_str(), path.c_str());
    int error = errno;
    ::unlink(temporary->c_str());
    if (result == 0) {
        return Creation::created;
    }
    if (error == EEXIST) {
        return Creation::alreadyExists;
    }
    return Result<Creation>::failure(describe("cannot create", path, error));
}

}  // namespace KorvaneHost::PrivateFiles
