// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// A folder's ".hidden" file lists, one a line, the names the desktop's file managers hide there.
// The extension reads it to tell what is hidden and the host edits it; both read its lines here,
// so that what one side wrote the other reads the same way.
namespace KorvaneLinux::HiddenFile {

inline constexpr std::string_view fileName = ".hidden";

// A longer file is not read: no one lists a megabyte of names, and what could stand there
// instead (a device, a file that never ends) must cost neither time nor memory.
inline constexpr std::size_t maxBytes = 1024 * 1024;

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
        return std::hash<std::string_view>{}(name);
    }
};
// The listed names, looked up without making a string of the name asked about.
using Names = std::unordered_set<std::string, NameHash, std::equal_to<>>;

// One line: its bytes up to the line feed, and the name it lists, which is the same without one
// trailing CR (a file written with CR+LF line ends names what stands before the CR).
struct Line {
    std::string_view text;
    std::string_view name;
};

// The lines in order; the last one counts even without a line feed.
std::vector<Line> lines(std::string_view contents);

// The names the text lists; an empty line lists none.
Names parse(std::string_view contents);

// Whether a name can be written as a line and read back as itself: not when it holds a line
// feed or a CR, which would make it list other names.
bool canList(std::string_view name);

// What identifies one version of a file: a new file put in its place, or a change to it, gives a
// different identity.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long changedNs = 0;
    friend bool operator==(const Identity&, const Identity&) = default;
};

enum class ReadStatus {
    ok,
    missing,
    // Not a regular file, or larger than maxBytes: it is not read at all.
    refused,
    failed,
};

enum class Links { follow, refuse };

// A record rather than a Result: a list that reads brings its identity and permissions, and a
// refusal is told apart from a failure.
struct [[nodiscard]] ReadResult {
    ReadStatus status = ReadStatus::failed;
    std::string contents;
    // Of the file read (ok only).
    Identity identity;
    mode_t permissions = 0;
    // Why not, in words fit for a log line or a notification (refused and failed).
    std::string reason;
};

// Reads the list at `path` without ever blocking: whatever stands there is opened only when it is
// a regular file, and never for longer than it takes to read maxBytes. With Links::refuse a
// symbolic link is refused instead of followed.
ReadResult read(const std::string& path, Links links);

enum class Presence { regularFile, missing, other };
struct Look {
    Presence presence = Presence::missing;
    Identity identity;  // of a regular file
};

// What stands at `path` now, links followed, examined without opening it.
Look look(const std::string& path);

}  // namespace KorvaneLinux::HiddenFile
