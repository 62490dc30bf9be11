#include "host/shared_state/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "linux/file_descriptor.h"
#include "menu_kit/text/posix_path.h"

namespace KorvaneHost::PrivateFiles {
namespace {

std::string describe(std::string_view what, const std::string& path, int error) {
    return std::string(what) + " " + path + ": " + std::strerror(error);
}

using KorvaneLinux::FileDescriptor;

struct TemporaryFile {
    std::string path;
    std::optional<Failure> failure;
};

// A hidden sibling of the target, so the final rename or link never crosses file systems.
TemporaryFile writeTemporarySibling(const std::string& target, std::string_view contents,
                                    unsigned mode) {
    namespace PosixPath = FinderMenuKit::PosixPath;
    std::string pattern = PosixPath::joined(
        PosixPath::parent(target), "." + std::string(PosixPath::lastComponent(target)) + ".XXXXXX");
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    FileDescriptor fd(::mkostemp(buffer.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        return {"", Failure{describe("cannot create a file beside", target, errno)}};
    }
    std::string temporary(buffer.data());
    int error = 0;
    if (::fchmod(fd.get(), static_cast<mode_t>(mode)) != 0 || !writeAll(fd.get(), contents) ||
        ::fsync(fd.get()) != 0) {
        error = errno;
    }
    if (!fd.close() && error == 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return {"", Failure{describe("cannot write", temporary, error)}};
    }
    return {temporary, std::nullopt};
}

}  // namespace

bool writeAll(int fd, std::string_view contents) {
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

std::optional<Failure> ensurePrivateDirectory(const std::string& path) {
    if (path.empty()) {
        return Failure{"no directory given"};
    }
    // Parents first; each one we create is private too, and existing ones are left as they are.
    for (std::size_t end = path.find('/', 1); end != std::string::npos;
         end = path.find('/', end + 1)) {
        std::string parent = path.substr(0, end);
        if (::mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST) {
            return Failure{describe("cannot create", parent, errno)};
        }
    }
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return Failure{describe("cannot create", path, errno)};
    }
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        return Failure{describe("cannot open the directory", path, errno)};
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return Failure{describe("cannot examine", path, errno)};
    }
    if (info.st_uid != ::geteuid()) {
        return Failure{path + " belongs to another user"};
    }
    if ((info.st_mode & 07777) != 0700 && ::fchmod(fd.get(), 0700) != 0) {
        return Failure{describe("cannot make private", path, errno)};
    }
    return std::nullopt;
}

ReadResult readFile(const std::string& path, bool noFollow) {
    int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | (noFollow ? O_NOFOLLOW : 0);
    FileDescriptor fd(::open(path.c_str(), flags));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            return {ReadStatus::missing, "", ""};
        }
        return {ReadStatus::failed, "", describe("cannot open", path, errno)};
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return {ReadStatus::failed, "", describe("cannot examine", path, errno)};
    }
    if (!S_ISREG(info.st_mode)) {
        return {ReadStatus::failed, "", path + " is not a regular file"};
    }
    std::string contents;
    char buffer[16384];
    for (;;) {
        ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return {ReadStatus::failed, "", describe("cannot read", path, errno)};
        }
        if (got == 0) {
            break;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    return {ReadStatus::ok, std::move(contents), ""};
}

std::optional<Failure> replaceFile(const std::string& path, std::string_view contents,
                                   unsigned mode) {
    TemporaryFile temporary = writeTemporarySibling(path, contents, mode);
    if (temporary.failure) {
        return temporary.failure;
    }
    if (::rename(temporary.path.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.path.c_str());
        return Failure{describe("cannot replace", path, error)};
    }
    return std::nullopt;
}

CreateResult createFile(const std::string& path, std::string_view contents, unsigned mode) {
    TemporaryFile temporary = writeTemporarySibling(path, contents, mode);
    if (temporary.failure) {
        return {CreateStatus::failed, temporary.failure->reason};
    }
    // link() fails with EEXIST instead of replacing, which rename() would do.
    int result = ::link(temporary.path.c_str(), path.c_str());
    int error = errno;
    ::unlink(temporary.path.c_str());
    if (result == 0) {
        return {CreateStatus::created, ""};
    }
    if (error == EEXIST) {
        return {CreateStatus::alreadyExists, ""};
    }
    return {CreateStatus::failed, describe("cannot create", path, error)};
}

}  // namespace KorvaneHost::PrivateFiles
