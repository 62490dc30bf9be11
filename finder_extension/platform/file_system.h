// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finder_extension/platform/file_identity.h"
#include "finder_extension/platform/file_url.h"
#include "finder_extension/platform/folder_stamps.h"

namespace KorvaneFinderSync {

// A resource value of a file: present (true or false), absent, or a failure to read it.
enum class ResourceFlag { yes, no, absent, failure };

// What a scan of a folder is told of each entry as it is read: the entry's name and its
// is-hidden value. It answers false to end the scan there.
using DirectoryEntryVisitor = std::function<bool(std::string_view name, ResourceFlag isHidden)>;

// Resource values, listings and file contents.
class FileSystem {
  public:
    virtual ~FileSystem() = default;
    virtual ResourceFlag isDirectory(const FileURL& url) = 0;
    // True for names that begin with "." and for items the desktop marks hidden.
    virtual ResourceFlag isHidden(const FileURL& url) = 0;
    // The direct entries of a folder, dot-files included, or nothing when it cannot be listed.
    virtual std::optional<std::vector<FileURL>> contentsOfDirectory(const FileURL& folder) = 0;
    // The same entries with their is-hidden values, handed over one at a time as they are read,
    // so that a scan that stops early reads no further and none keeps the whole listing. False
    // when the folder cannot be listed, also when that shows only part way through.
    virtual bool scanDirectory(const FileURL& folder, const DirectoryEntryVisitor& visit) = 0;
    // The root URLs (trailing slash) of the mounted, non-hidden volumes, or no list.
    virtual std::optional<std::vector<FileURL>> mountedVolumeURLs() = 0;
    // The extension's own home directory (an absolute path).
    virtual std::string homeDirectory() = 0;
    // The whole contents of a file, or nothing when it cannot be read.
    virtual std::optional<std::string> readFile(const std::string& path) = 0;
    // The identity of the file at the path now, or nothing when there is none to examine.
    virtual std::optional<FileIdentity> fileIdentity(const std::string& path) = 0;
    // The folder's stamps now (a couple of examinations, nothing read), or nothing when the
    // folder cannot be examined.
    virtual std::optional<FolderStamps> folderStamps(const FileURL& folder) = 0;
};

}  // namespace KorvaneFinderSync
