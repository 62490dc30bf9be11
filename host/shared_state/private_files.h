#pragma once

#include <optional>
#include <string>
#include <string_view>

// File operations for the host's own files and the user's folders. Every failure comes back as
// a readable reason; nothing here throws.
namespace KorvaneHost::PrivateFiles {

// Why an operation failed, in words fit for a log line or a notification.
struct Failure {
    std::string reason;
};

// Writes every byte, going on after interrupted writes; false on any other failure.
bool writeAll(int fd, std::string_view contents);

// Creates the directory and its missing parents with mode 0700, then makes sure the directory
// itself is a real directory (not a symbolic link) owned by this user and closed to everyone
// else, tightening its mode when it is not.
std::optional<Failure> ensurePrivateDirectory(const std::string& path);

enum class ReadStatus { ok, missing, failed };
struct ReadResult {
    ReadStatus status = ReadStatus::failed;
    std::string contents;
    std::string reason;  // when failed
};

// The whole regular file. `noFollow` refuses a symbolic link in the last component.
ReadResult readFile(const std::string& path, bool noFollow);

// Writes a new file beside the target (created exclusively, with `mode`), flushes it and renames
// it over `path`, so a reader sees the old or the new contents and never a part.
std::optional<Failure> replaceFile(const std::string& path, std::string_view contents,
                                   unsigned mode);

enum class CreateStatus { created, alreadyExists, failed };
struct CreateResult {
    CreateStatus status = CreateStatus::failed;
    std::string reason;
};

// Like replaceFile, but the new file is linked into place only when nothing stands at `path`:
// a file that appears in the meantime is never replaced.
CreateResult createFile(const std::string& path, std::string_view contents, unsigned mode);

}  // namespace KorvaneHost::PrivateFiles
