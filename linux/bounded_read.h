// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "linux/file_descriptor.h"
#include "linux/outcome.h"

// Reading the files another program of the user may have replaced by anything: a FIFO that
// never gets a writer, a link to /dev/zero, a file of gigabytes. Whoever reads them (the host,
// a file manager's main thread) must neither wait nor grow.
namespace KorvaneLinux::BoundedRead {

// The most bytes a shared file may hold. The largest configuration seen in use is about 50 MB
// (thousands of applications and folders); the key is 32 bytes. Anything larger is not ours.
inline constexpr std::size_t kSharedFileLimit = std::size_t{64} << 20;

// The folder at `path` itself, never what a link there points to (a trailing "/" would make
// the kernel follow it, so it is dropped). Fails with the reason; a link is named as one.
Result<FileDescriptor> openDirectory(const std::string& path);

// The regular file `name` in the open folder, read whole when it holds at most `limit` bytes.
// Opened without waiting and without following a link: a FIFO, a device, a link, a folder or a
// larger file is a failure with the reason, and so is a file that grows past the limit while
// it is read. Nothing (no value) when there is no such file. `followLink` is for files the
// user points the program at on purpose (a template), never for the shared ones.
Result<std::optional<std::string>> readAt(int directory, const std::string& name, std::size_t limit,
                                          const std::string& shownPath, bool followLink = false);

// The same for a path: its folder opened as above (itself, not through a link), then the file.
Result<std::optional<std::string>> readPath(const std::string& path, std::size_t limit);

}  // namespace KorvaneLinux::BoundedRead
