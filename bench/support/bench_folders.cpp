// SPDX-License-Identifier: MIT
#include "bench/support/bench_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace KvBench {

// Builds the folders the menu benchmarks scan and reads them back as the floor they are compared
// with. Failures while building throw, whereas reading skips whatever it cannot open.
void makeEntries(const std::string& folder, int count) {
    std::filesystem::create_directories(folder);
    std::string file;
    for (int i = 0; i < count; ++i) {
        const std::string path = folder + "/entry-" + std::to_string(i);
        // File systems cap the hard links to one file (ext4 at 65,000), so a new file starts every
        // 50,000 entries: of 100,000, entry-0 and entry-50000 are files and the rest links.
        if (i % 50000 == 0) {
            const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd < 0)
                throw std::runtime_error("cannot create " + path);
            ::close(fd);
            file = path;
        } else if (::link(file.c_str(), path.c_str()) != 0) {
            throw std::runtime_error("cannot link " + path);
        }
    }
    for (const char* name : {"/.changed-a", "/.hidden"}) {
        const int fd = ::open((folder + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        const std::string names = "ghost-1\nnot-here.txt\n";
        if (fd < 0 || ::write(fd, names.data(), names.size()) < 0)
            throw std::runtime_error("cannot write in " + folder);
        ::close(fd);
    }
}

std::size_t readFolderAndList(const std::string& folder) {
    std::size_t entries = 0;
    if (DIR* directory = ::opendir(folder.c_str())) {
        // The count includes ".", ".." and the two dot-files, so a fresh folder made with 100
        // entries gives 104.
        while (::readdir(directory) != nullptr)
            ++entries;
        ::closedir(directory);
    }
    const int fd = ::open((folder + "/.hidden").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char buffer[4096];
        // Ends at end of file or on an error.
        while (::read(fd, buffer, sizeof buffer) > 0) {
        }
        ::close(fd);
    }
    return entries;
}

}  // namespace KvBench
