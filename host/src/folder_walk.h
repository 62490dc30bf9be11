// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "linux/file_descriptor.h"

// Opening the folder an action works in so that what was checked is what is acted on: the
// folder is opened once, and every later step goes through the handle, never through the path.
namespace KorvaneHost::FolderWalk {

// How the walk from "/" is made: by the kernel in one call (openat2) where it has that call, or
// one component at a time.
enum class Walk { automatic, componentByComponent };

// Opens the folder at the absolute `path`, walking from "/" without following any symbolic link
// (nor a /proc magic link): a component that is a link fails with ELOOP. The handle is an O_PATH
// one, good for fstat and as the folder of the *at calls. An invalid handle when the folder cannot
// be opened; errno tells why.
KorvaneLinux::FileDescriptor openWithoutLinks(const std::string& path, Walk walk = Walk::automatic);

struct [[nodiscard]] OpenedFolder {
    KorvaneLinux::FileDescriptor fd;
    std::string resolvedPath;  // the path the folder was opened by: links resolved, no "." or ".."
    int error = 0;             // why there is no handle
};

// The folder `path` names now: its links, "." and ".." resolved once, then opened without links,
// so that a component swapped for a link after the resolution is refused instead of followed.
// A relative path is refused (EINVAL).
OpenedFolder openResolved(const std::string& path, Walk walk = Walk::automatic);

}  // namespace KorvaneHost::FolderWalk
