// SPDX-License-Identifier: MIT
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace KorvaneFinderSync {

// A file location as the platform hands it over. Its identity is its URL text (file:// and the
// percent-encoded path, with a trailing slash when it names a directory), so two URLs of one
// path differ when only one of them is marked as a directory, as the platform's own URLs do.
class FileURL {
  public:
    FileURL() = default;

    // `path` is an absolute POSIX path; a directory gets a trailing slash in its URL text.
    static FileURL fromPath(std::string_view path, bool isDirectory);

    // Reads a file:// URL text (percent escapes decoded); nothing for other schemes or hosts.
    static std::optional<FileURL> fromURLText(std::string_view text);

    // The POSIX path: no trailing slash unless it is the root.
    const std::string& path() const { return path_; }
    bool hasDirectoryPath() const { return isDirectory_; }
    const std::string& urlText() const { return urlText_; }
    // The bytes of the URL text.
    const std::string& dataRepresentation() const { return urlText_; }

    // The last path component; "/" for the root.
    std::string lastPathComponent() const;
    // The URL with the last component removed: a directory URL of the parent folder.
    FileURL deletingLastPathComponent() const;

    friend bool operator==(const FileURL& a, const FileURL& b) { return a.urlText_ == b.urlText_; }
    friend std::strong_ordering operator<=>(const FileURL& a, const FileURL& b) {
        return a.urlText_ <=> b.urlText_;
    }

  private:
    std::string path_;
    std::string urlText_;
    bool isDirectory_ = false;
};

}  // namespace KorvaneFinderSync
