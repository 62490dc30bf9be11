// SPDX-License-Identifier: MIT
#include "settings/model/program_check.h"

#include <sys/stat.h>
#include <unistd.h>

namespace KorvaneSettings {
namespace {

// Decides whether a path or a typed name leads to something that can be started. resolveProgram
// turns typed text into an absolute path, testing each candidate with isExecutableFile, and the
// first match in search order wins. programExists judges a finished path and also accepts desktop
// entries. Nothing is cached, so the answers reflect the file system at the moment of the call.
bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::optional<std::string> resolveProgram(const std::string& typed, const std::string& searchPath) {
    if (typed.empty()) {
        return std::nullopt;
    }
    if (typed.find('/') != std::string::npos) {
        // Text with a slash is never searched for: "bin/tool" is refused because it is relative.
        if (typed.front() == '/' && isExecutableFile(typed)) {
            return typed;
        }
        return std::nullopt;
    }
    std::size_t start = 0;
    while (start <= searchPath.size()) {
        std::size_t end = searchPath.find(':', start);
        if (end == std::string::npos) {
            end = searchPath.size();
        }
        const std::string folder = searchPath.substr(start, end - start);
        // An empty entry would mean the current folder, which a menu click has none of.
        if (!folder.empty() && folder.front() == '/') {
            const std::string candidate = folder + (folder.back() == '/' ? "" : "/") + typed;
            if (isExecutableFile(candidate)) {
                return candidate;
            }
        }
        // After the last entry end equals the size, so start moves one past it and the loop stops.
        start = end + 1;
    }
    return std::nullopt;
}

bool programExists(const std::string& path) {
    if (path.empty() || path.front() != '/') {
        return false;
    }
    // A desktop entry is read rather than executed, so it needs no execute permission, only to be
    // a regular file.
    if (endsWith(path, ".desktop")) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }
    return isExecutableFile(path);
}

}  // namespace KorvaneSettings
