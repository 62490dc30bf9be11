#pragma once

#include <string>
#include <string_view>

namespace KorvaneHost::Testing {

// A fresh directory under $TMPDIR, removed with everything in it when the value goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(std::string_view name) const;

  private:
    std::string path_;
};

void writeText(const std::string& path, std::string_view text);
std::string readText(const std::string& path);
bool exists(const std::string& path);
unsigned modeOf(const std::string& path);

}  // namespace KorvaneHost::Testing
