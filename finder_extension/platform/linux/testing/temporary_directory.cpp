/*
 * Makes a uniquely named folder on construction, joins relative paths onto it for new files and
 * folders, and deletes the whole tree on destruction.
 */
#include "finder_extension/platform/linux/testing/temporary_directory.h"

#include <glib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace KorvaneFinderSync::Testing {

TemporaryDirectory::TemporaryDirectory() {
    char* made = g_dir_make_tmp("korvane-test-XXXXXX", nullptr);
    if (made == nullptr)
        throw std::runtime_error("no temporary directory");
    path_ = made;
    g_free(made);
}

TemporaryDirectory::~TemporaryDirectory() {
    // With an error code passed in, a failed removal is reported there instead of thrown; an
    // exception leaving a destructor would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TemporaryDirectory::write(const std::string& relativePath,
                                      const std::string& contents) const {
    const std::filesystem::path file = std::filesystem::path(path_) / relativePath;
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so it is closed before the path is returned.
    std::ofstream(file, std::ios::binary) << contents;
    return file.string();
}

std::string TemporaryDirectory::makeDirectory(const std::string& relativePath) const {
    const std::filesystem::path folder = std::filesystem::path(path_) / relativePath;
    std::filesystem::create_directories(folder);
    return folder.string();
}

}  // namespace KorvaneFinderSync::Testing
