// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace FinderMenuKit::Testing {

// A fresh directory under the system's temporary folder ($TMPDIR), removed with everything in it
// when the value goes.
class TemporaryDirectory {
  public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(std::string_view relativePath) const;
    // Writes a file (its folders created), relative to the directory; gives its path.
    std::string write(std::string_view relativePath, std::string_view contents) const;
    std::string makeDirectory(std::string_view relativePath) const;

  private:
    std::string path_;
};

}  // namespace FinderMenuKit::Testing
