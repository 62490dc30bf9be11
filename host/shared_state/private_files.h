// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "linux/file_descriptor.h"
#include "linux/outcome.h"

// File operations for the host's own files and the user's folders. Every failure comes back as
// a readable reason; nothing here throws.
namespace KorvaneHost::PrivateFiles {

// Writes every byte, going on after interrupted writes; false on any other failure, with errno
// left as the failed write set it so that the caller names the file in its reason.
[[nodiscard]] bool writeAll(int fd, std::string_view contents);

// Creates the directory and its missing parents with mode 0700, then makes sure the directory
// itself is a real directory (not a symbolic link) owned by this user and closed to everyone
// else, tightening its mode when it is not.
KorvaneLinux::Status ensurePrivateDirectory(const std::string& path);

// The private directory at `path`, created as ensurePrivateDirectory() does, and opened as
// itself: a link standing there is refused, never followed. What is written into the directory
// afterwards goes relative to this handle, so replacing the directory by a link in the meantime
// sends nothing elsewhere.
KorvaneLinux::Result<KorvaneLinux::FileDescriptor> openPrivateDirectory(const std::string& path);

// The directory opened as above, without creating it; nothing when it is not there. Also
// refused when it belongs to another user or others may write in it.
KorvaneLinux::Result<std::optional<KorvaneLinux::FileDescriptor>> openExistingDirectory(
    const std::string& path);

// The whole regular file, bounded as a shared file is (linux/bounded_read.h): opened without
// waiting, at most the limit in bytes; nothing when it is missing. `noFollow` refuses a symbolic
// link in the last component.
KorvaneLinux::Result<std::optional<std::string>> readFile(const std::string& path, bool noFollow);

// The file `name` in the open directory, bounded the same way and never through a link.
// `shownPath` names it in the reason.
KorvaneLinux::Result<std::optional<std::string>> readAt(
    const KorvaneLinux::FileDescriptor& directory, const std::string& name,
    const std::string& shownPath);

// replaceFile() and createFile() inside the open directory: the new file, its rename and its
// link all relative to the handle. A link at `name` is replaced, never written through.
KorvaneLinux::Status replaceAt(const KorvaneLinux::FileDescriptor& directory,
                               const std::string& name, std::string_view contents, unsigned mode,
                               const std::string& shownPath);

// Writes a new file beside the target (created exclusively, with `mode`), flushes it and renames
// it over `path`, so a reader sees the old or the new contents and never a part.
KorvaneLinux::Status replaceFile(const std::string& path, std::string_view contents, unsigned mode);

// What createFile() found at the target when it did not fail.
enum class Creation { created, alreadyExists };

// Like replaceFile, but the new file is linked into place only when nothing stands at `path`:
// a file that appears in the meantime is never replaced.
KorvaneLinux::Result<Creation> createFile(const std::string& path, std::string_view contents,
                                          unsigned mode);
KorvaneLinux::Result<Creation> createAt(const KorvaneLinux::FileDescriptor& directory,
                                        const std::string& name, std::string_view contents,
                                        unsigned mode, const std::string& shownPath);

}  // namespace KorvaneHost::PrivateFiles
