// SPDX-License-Identifier: MIT
#include "menu_kit/testing/temporary_directory.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "menu_kit/testing/file_text.h"

namespace FinderMenuKit::Testing {

namespace fs = std::filesystem;

// Gives a test its own directory on disk for the lifetime of one object. The constructor creates
// it and stores its path, the helpers resolve relative paths against that path, and the destructor
// deletes the tree.
TemporaryDirectory::TemporaryDirectory() {
    std::string pattern = (fs::temp_directory_path() / "korvane-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("no temporary directory");
    // mkdtemp fills in the X characters inside pattern itself, so the name is final only after the
    // call.
    path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
    // With an error_code, a failed removal does not throw, which in a destructor would end the
    // program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TemporaryDirectory::operator/(std::string_view relativePath) const {
    return (fs::path(path_) / relativePath).string();
}

std::string TemporaryDirectory::write(std::string_view relativePath,
                                      std::string_view contents) const {
    const fs::path file = fs::path(path_) / relativePath;
    // Opening a file for writing creates no folders, so the parents must exist first.
    fs::create_directories(file.parent_path());
    writeText(file.string(), contents);
    return file.string();
}

std::string TemporaryDirectory::makeDirectory(std::string_view relativePath) const {
    const fs::path folder = fs::path(path_) / relativePath;
    fs::create_directories(folder);
    return folder.string();
}

}  // namespace FinderMenuKit::Testing
