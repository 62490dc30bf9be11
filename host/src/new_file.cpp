// SPDX-License-Identifier: MIT
#include "host/src/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/shared_state/private_files.h"
#include "host/src/folder_walk.h"
#include "host/src/host_text.h"
#include "linux/file_descriptor.h"
#include "linux/hidden_file.h"
#include "menu_kit/files/new_file_naming.h"
#include "menu_kit/files/office_templates.h"
#include "menu_kit/text/posix_path.h"

namespace KorvaneHost {
namespace {

// Each lost race costs one candidate; past this many the folder is changing faster than we can
// name files in it.
constexpr int kMaxAttempts = 64;

bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// The names the hidden list of the folder open as `dirfd` holds; none when it does not read,
// which is no reason to make no file.
KorvaneLinux::HiddenFile::Names hiddenNames(int dirfd) {
    const std::string path = "/proc/self/fd/" + std::to_string(dirfd) + "/" +
                             std::string(KorvaneLinux::HiddenFile::fileName);
    auto list = KorvaneLinux::HiddenFile::read(path, KorvaneLinux::HiddenFile::Links::follow);
    if (list.status != KorvaneLinux::HiddenFile::ReadStatus::ok) {
        return {};
    }
    return KorvaneLinux::HiddenFile::parse(list.contents);
}

}  // namespace

KorvaneLinux::Result<std::string> createNewFile(const std::string& folder,
                                                const std::string& baseName,
                                                const std::string& fileExtension,
                                                std::string_view contents,
                                                const BeforeCreate& beforeCreate) {
    if (baseName.find('/') != std::string::npos || fileExtension.find('/') != std::string::npos) {
        return KorvaneLinux::Failure{"not a file name: " + baseName + "." + fileExtension};
    }
    // The file goes into the folder opened here, whatever happens to the path meanwhile.
    const FolderWalk::OpenedFolder directory = FolderWalk::openResolved(folder);
    if (!directory.fd.valid()) {
        return KorvaneLinux::Failure{folder + ": " + std::strerror(directory.error)};
    }
    const int dirfd = directory.fd.get();
    // A name the folder's hidden list still holds (its file hidden, then deleted) would make a
    // file no file manager shows. It is passed over, not struck from the list: the list is the
    // user's, and the file may come back.
    const KorvaneLinux::HiddenFile::Names hidden = hiddenNames(dirfd);
    auto taken = [dirfd, &hidden](const std::string& name) {
        if (hidden.contains(name)) {
            return true;
        }
        struct stat info {};
        // A dangling link takes its name too. Any other failure counts as free, so that the
        // exclusive create below reports the real error instead of the search running on.
        return ::fstatat(dirfd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    };
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        std::string name =
            FinderMenuKit::NewFileNaming::availableName(baseName, fileExtension, taken);
        if (!isPlainFileName(name)) {
            return KorvaneLinux::Failure{"not a file name: " + name};
        }
        if (beforeCreate) {
            beforeCreate(name);
        }
        KorvaneLinux::FileDescriptor file(::openat(
            dirfd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!file.valid()) {
            if (errno == EEXIST) {
                continue;
            }
            return KorvaneLinux::Failure{FinderMenuKit::PosixPath::joined(folder, name) + ": " +
                                         std::strerror(errno)};
        }
        bool written = PrivateFiles::writeAll(file.get(), contents);
        int error = errno;
        if (!file.close() && written) {
            written = false;
            error = errno;
        }
        std::string path = FinderMenuKit::PosixPath::joined(folder, name);
        if (!written) {
            // The file is ours, made a moment ago: a half-written one is worse than none.
            ::unlinkat(dirfd, name.c_str(), 0);
            return KorvaneLinux::Failure{path + ": " + std::strerror(error)};
        }
        return path;
    }
    return KorvaneLinux::Failure{"no free name in " + folder};
}

std::string newFileBaseName(const FinderMenuKit::NewFileType& type) {
    return type.baseName.empty() ? HostText::localized("未命名") : type.baseName;
}

std::string newFileContents(const FinderMenuKit::NewFileType& type) {
    if (type.templatePath) {
        auto file = PrivateFiles::readFile(*type.templatePath, /*noFollow=*/false);
        if (file && file.value()) {
            return std::move(*file.value());
        }
    }
    if (auto document = FinderMenuKit::OfficeTemplates::document(type.fileExtension)) {
        return std::string(document->begin(), document->end());
    }
    return "";
}

}  // namespace KorvaneHost
