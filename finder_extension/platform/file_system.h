#pragma once

#include <optional>
#include <string>
#include <vector>

#include "finder_extension/platform/file_identity.h"
#include "finder_extension/platform/file_url.h"

namespace KorvaneFinderSync {

// A resource value of a file: present (true or false), absent, or a failure to read it.
enum class ResourceFlag { yes, no, absent, failure };

// Resource values, listings and file contents.
class FileSystem {
  public:
    virtual ~FileSystem() = default;
    virtual ResourceFlag isDirectory(const FileURL& url) = 0;
    // True for names that begin with "." and for items the desktop marks hidden.
    virtual ResourceFlag isHidden(const FileURL& url) = 0;
    // The direct entries of a folder, dot-files included, or nothing when it cannot be listed.
    virtual std::optional<std::vector<FileURL>> contentsOfDirectory(const FileURL& folder) = 0;
    // The root URLs (trailing slash) of the mounted, non-hidden volumes, or no list.
    virtual std::optional<std::vector<FileURL>> mountedVolumeURLs() = 0;
    // The extension's own home directory (an absolute path).
    virtual std::string homeDirectory() = 0;
    // The whole contents of a file, or nothing when it cannot be read.
    virtual std::optional<std::string> readFile(const std::string& path) = 0;
    // The identity of the file at the path now, or nothing when there is none to examine.
    virtual std::optional<FileIdentity> fileIdentity(const std::string& path) = 0;
};

}  // namespace KorvaneFinderSync
