// SPDX-License-Identifier: MIT
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <memory>
#include <utility>

namespace KorvaneLinux {

// Owns one open file descriptor and closes it when it goes, whichever way the scope is left;
// -1 holds none.
class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    ~FileDescriptor() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

    // Hands the descriptor to a new owner without closing it.
    int release() { return std::exchange(fd_, -1); }
    // Closes the descriptor held, if any, and holds `fd` instead.
    void reset(int fd = -1) {
        if (const int old = std::exchange(fd_, fd); old >= 0)
            ::close(old);
    }
    // Closes now and says whether that succeeded: some file systems report a failed write only
    // here. errno tells why not.
    bool close() { return ::close(release()) == 0; }

  private:
    int fd_ = -1;
};

struct CloseDirectory {
    void operator()(DIR* directory) const {
        if (directory != nullptr)
            ::closedir(directory);
    }
};
// A directory stream, which owns the descriptor it reads.
using DirectoryStream = std::unique_ptr<DIR, CloseDirectory>;

// A stream over the folder open as `fd`. The stream takes the descriptor over; when there is no
// stream (errno tells why), `fd` keeps it.
inline DirectoryStream openDirectoryStream(FileDescriptor& fd) {
    DirectoryStream stream(::fdopendir(fd.get()));
    if (stream)
        fd.release();
    return stream;
}

}  // namespace KorvaneLinux
