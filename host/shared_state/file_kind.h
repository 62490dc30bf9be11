// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <string>

namespace KorvaneHost {

// What kind of entry a file mode describes, with its article, for a sentence that says what
// stands somewhere: "a regular file", "a folder", "a named pipe (FIFO)", "a symbolic link"...
std::string kindOfFile(mode_t mode);

}  // namespace KorvaneHost
