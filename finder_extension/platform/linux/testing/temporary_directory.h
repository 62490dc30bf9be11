#pragma once

#include <string>

namespace KorvaneFinderSync::Testing {

// A fresh directory under the system's temporary folder, removed with everything in it.
class TemporaryDirectory {
  public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::string& path() const { return path_; }
    // Writes a file (its folders created), relative to the directory; gives its path.
    std::string write(const std::string& relativePath, const std::string& contents) const;
    std::string makeDirectory(const std::string& relativePath) const;

  private:
    std::string path_;
};

}  // namespace KorvaneFinderSync::Testing
